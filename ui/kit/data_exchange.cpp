/*
 * Moves values between a dialog's members and its controls, in the one direction that m_save sets
 * for the whole exchange. Each step looks its control up by id and does nothing when the control
 * is missing or an earlier step has failed.
 */
#include "ui/kit/data_exchange.h"

#include <string>

#include "ui/kit/message_box.h"

namespace zyld::kit {

WString MaxCharsMessage(int maxChars) {
    WString text = u"Please enter no more than %1 characters.";
    const std::string count = std::to_string(maxChars);
    text.replace(text.find(u"%1"), 2, WString(count.begin(), count.end()));
    return text;
}

void DataExchange::Text(int id, WString& value) {
    ControlState* state = m_window.Find(id);
    if (m_failed || state == nullptr) return;
    kit::Control control(m_window, state);
    if (m_save) {
        value = control.GetWindowText();
    } else if (control.GetWindowText() != value) {
        // An equal text is not written again, because setting an edit's text notifies the dialog
        // of a change.
        control.SetWindowText(value);
    }
}

void DataExchange::Text(int id, WString& value, int maxChars) {
    Text(id, value);
    ControlState* state = m_window.Find(id);
    if (m_failed || state == nullptr) return;
    if (!m_save) {
        if (Edit::Accepts(state->kind)) Edit(m_window, state).LimitText(maxChars);
        return;
    }
    // The member already holds the overlong text at this point. With maxChars 5, five characters
    // pass and six fail.
    if (value.size() > static_cast<std::size_t>(maxChars)) {
        MessageBox(MaxCharsMessage(maxChars), MessageButtons::Ok, MessageIcon::Exclamation,
                   kIdpParseStringSize);
        Fail(id);
    }
}

void DataExchange::Check(int id, int& value) {
    ControlState* state = m_window.Find(id);
    if (m_failed || state == nullptr || !Button::Accepts(state->kind)) return;
    Button button(m_window, state);
    if (m_save) {
        value = button.GetCheck();
    } else {
        button.SetCheck(value);
    }
}

void DataExchange::Fail(int id) {
    m_failed = true;
    m_window.SetFocus(id);
}

}  // namespace zyld::kit
