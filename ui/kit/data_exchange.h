#pragma once

#include <cstdint>

#include "platform/wide_string.h"
#include "ui/kit/controls.h"
#include "ui/kit/dialog_window.h"

namespace zyld::kit {

// The framework's own messages of the exchange's checks, which exist in English only.
inline constexpr std::uint32_t kIdpParseStringSize = 61716;

// "Please enter no more than %1 characters." with the count in place of %1.
WString MaxCharsMessage(int maxChars);

// One exchange between a dialog's members and its controls. After a failed check the rest of
// the exchange is skipped.
class DataExchange {
public:
    DataExchange(DialogWindow& window, bool saveAndValidate)
        : m_window(window), m_save(saveAndValidate) {}

    bool SaveAndValidate() const { return m_save; }
    bool Failed() const { return m_failed; }

    // Binds a control object to the control with this id.
    template <class T>
    void Control(int id, T& control) {
        ControlState* state = m_window.Find(id);
        if (!m_failed) control = state && T::Accepts(state->kind) ? T(m_window, state) : T();
    }

    // The control's text.
    void Text(int id, WString& value);
    // The control's text, at most maxChars characters: the edit takes no more from the user,
    // and a longer text is refused with the framework's message when saving.
    void Text(int id, WString& value, int maxChars);
    // A check box's state.
    void Check(int id, int& value);

    // Ends the exchange as failed and puts the focus on the control.
    void Fail(int id);

private:
    DialogWindow& m_window;
    bool m_save;
    bool m_failed = false;
};

}  // namespace zyld::kit
