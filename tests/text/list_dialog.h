#pragma once

#include <functional>
#include <vector>

#include "platform/wide_string.h"
#include "tests/kit/scripted/scripted_user.h"
#include "ui/kit/dialog.h"

namespace zyld::test {

// Opens a dialog from its template, runs initialise on its combo box after the base
// initialisation, and gives the items the user then sees in that box.
inline std::vector<WString> ListAfterInit(const kit::DialogTemplate& dialogTemplate, int comboId,
                                          const std::function<void(kit::ComboBox&)>& initialise) {
    class ListDialog : public kit::Dialog {
    public:
        ListDialog(const kit::DialogTemplate& t, int id,
                   const std::function<void(kit::ComboBox&)>& init)
            : Dialog(t), m_id(id), m_init(init) {}

    private:
        bool OnInitDialog() override {
            Dialog::OnInitDialog();
            auto combo = Item<kit::ComboBox>(m_id);
            m_init(combo);
            return true;
        }
        int m_id;
        const std::function<void(kit::ComboBox&)>& m_init;
    };

    kit::scripted::ScriptedUser user;
    ListDialog dialog(dialogTemplate, comboId, initialise);
    std::vector<WString> items;
    user.ExpectDialog(dialogTemplate.id, [&](kit::scripted::DialogDriver& shown) {
        items = shown.State(comboId).items;
        shown.PressEscape();
    });
    dialog.DoModal();
    return items;
}

}  // namespace zyld::test
