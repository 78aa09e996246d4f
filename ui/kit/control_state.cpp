/*
 * Answers questions about a control from its kind, style and rectangle alone, changing nothing.
 */
#include "ui/kit/control_state.h"

namespace zyld::kit {

bool ControlState::IsStatic() const {
    switch (kind) {
        case ControlKind::Text:
        case ControlKind::GroupBox:
        case ControlKind::Icon:
        case ControlKind::BlackFrame:
            return true;
        default:
            return false;
    }
}

bool ControlState::IsPushButton() const {
    return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton;
}

Rect ControlState::ClientRect() const {
    const int border = Has(kBorder) ? 1 : 0;
    // The border takes a pixel from each side: 100 by 20 outside leaves 98 by 18.
    const Rect client{0, 0, rect.Width() - 2 * border, rect.Height() - 2 * border};
    return client.IsEmpty() ? Rect{} : client;
}

}  // namespace zyld::kit
