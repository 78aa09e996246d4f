/*
 * Gives the kit's dialog tests two ready-made dialog templates and a dialog class that records
 * what reaches it. The constructor hooks message handlers into the dialog, and these append to
 * public vectors or call a std::function the test has set. The overridden init, OK and cancel
 * steps write to the same events vector as the More button, so a test can read the order in which
 * these four happened. The using declarations let tests call those Dialog members from outside the
 * class.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/kit/dialog.h"

namespace zyld::kit::test {

inline constexpr int kTestTemplateId = 900;
inline constexpr int kInnerTemplateId = 901;

inline constexpr int kEditId = 1001;
inline constexpr int kCheckId = 1002;
// Radio A carries kGroup in the table below and B does not, so they form one group; the kGroup on
// the combo box that follows ends it.
inline constexpr int kRadioA = 1003;
inline constexpr int kRadioB = 1004;
inline constexpr int kComboId = 1005;
inline constexpr int kDropListId = 1006;
inline constexpr int kListId = 1007;
inline constexpr int kSliderId = 1008;
inline constexpr int kFrameId = 1009;
inline constexpr int kMoreId = 1010;
inline constexpr int kHiddenId = 1011;
inline constexpr int kDisabledId = 1012;

inline constexpr WStringView kDropItems[] = {u"One", u"Two", u"Three"};
inline constexpr WStringView kComboItems[] = {u"load_from_string_table"};
// Ties each array of strings to a control by its ID, so the IDs here have to match the combo boxes
// in kTestControls.
inline constexpr ListItems kListItems[] = {{kDropListId, kDropItems}, {kComboId, kComboItems}};

// Every kind of control the dialogs use. In pixels (base units 6 by 13) the frame lies at
// (330, 13)-(420, 111) and the edit at (75, 11)-(225, 31).
inline constexpr ControlTemplate kTestControls[] = {
    {kIdOk, ControlKind::DefaultPushButton, kTabStop, u"OK", {160, 110, 50, 14}},
    {kIdCancel, ControlKind::PushButton, kTabStop, u"Cancel", {220, 110, 50, 14}},
    {-1, ControlKind::Text, kStyleNone, u"&Name:", {7, 7, 40, 8}},
    {kEditId, ControlKind::Edit, kTabStop | kBorder | kAutoHScroll, u"", {50, 7, 100, 12}},
    {kCheckId, ControlKind::CheckBox, kTabStop, u"Visi&ble", {7, 24, 60, 10}},
    {kRadioA, ControlKind::RadioButton, kTabStop | kGroup, u"A", {7, 38, 40, 10}},
    {kRadioB, ControlKind::RadioButton, kStyleNone, u"B", {50, 38, 40, 10}},
    {kComboId, ControlKind::ComboBox, kComboEditable | kTabStop | kGroup, u"", {7, 52, 90, 60}},
    {kDropListId, ControlKind::ComboBox, kComboDropList | kTabStop, u"", {110, 52, 90, 60}},
    {kListId,
     ControlKind::ListView,
     kReport | kSingleSelection | kShowSelectionAlways | kBorder | kTabStop,
     u"",
     {7, 70, 150, 36}},
    {kSliderId, ControlKind::Slider, kNoTicks | kTabStop, u"", {160, 70, 60, 15}},
    {kFrameId, ControlKind::BlackFrame, kStyleNone, u"", {220, 8, 60, 60}},
    {kMoreId, ControlKind::PushButton, kTabStop, u"&More", {7, 110, 50, 14}},
    {kHiddenId, ControlKind::PushButton, kHidden | kTabStop, u"&Help", {60, 110, 50, 14}},
    {kDisabledId, ControlKind::PushButton, kDisabled | kTabStop, u"&Off", {230, 90, 40, 14}},
};

// The size is in dialog units like the controls' rectangles: at 6 by 13 base units, a width of 290
// comes to 290 * 6 / 4 = 435 pixels.
inline constexpr DialogTemplate kTestTemplate{kTestTemplateId, u"Test", 290,           130,
                                              {u"Tahoma", 8},  false,   kTestControls, kListItems};

inline constexpr ControlTemplate kInnerControls[] = {
    {kIdOk, ControlKind::DefaultPushButton, kTabStop, u"OK", {10, 30, 50, 14}},
    {kIdCancel, ControlKind::PushButton, kTabStop, u"Cancel", {70, 30, 50, 14}},
};
// Has no list controls, so the last member, which holds the list items, stays empty.
inline constexpr DialogTemplate kInnerTemplate{
    kInnerTemplateId, u"Inner", 130, 50, {u"Tahoma", 8}, false, kInnerControls, {}};

// A dialog whose steps the tests can extend and watch.
class TestDialog : public Dialog {
public:
    // The handlers capture this, so the object has to stay where it was built for as long as they
    // can run.
    explicit TestDialog(const DialogTemplate& dialogTemplate = kTestTemplate)
        : Dialog(dialogTemplate) {
        Messages().OnClicked(kMoreId, [this] {
            // Recorded before the hook runs, so onMore already finds "more" in events. The hook is
            // tested first because calling an empty std::function throws.
            events.push_back("more");
            if (onMore) onMore(*this);
        });
        Messages().OnChanged(kEditId,
                             [this] { changes.push_back(Item<Edit>(kEditId).GetWindowText()); });
        // The mark is read while the double click is being handled; read later, it could already
        // have moved on.
        Messages().OnDoubleClicked(kListId, [this] {
            doubleClickMarks.push_back(Item<ListView>(kListId).GetSelectionMark());
        });
        Messages().OnHScroll([this](ScrollCode code, int position, int id) {
            scrolls.push_back({code, position, id});
        });
        Messages().OnLButtonDown([this](Point point) { buttonDowns.push_back(point); });
        Messages().OnPaint([this](PaintContext& paint) {
            if (onPaint) onPaint(paint);
        });
    }

    using Dialog::Item;
    using Dialog::PostClose;
    using Dialog::RedrawNow;
    using Dialog::UpdateData;

    // The scroll handler fills this by position, so the order of the members has to stay code,
    // position, id.
    struct Scroll {
        ScrollCode code;
        int position;
        int id;
    };

    WString m_strName;
    // Read anew at each data exchange, so a test can change it between two exchanges.
    int m_nLimit = 10;
    int m_nCheck = kUnchecked;
    std::function<void(TestDialog&)> onInit;
    std::function<void(TestDialog&)> onOk;  // replaces the base OK step
    std::function<void(TestDialog&)> onMore;
    std::function<void(PaintContext&)> onPaint;
    std::vector<std::string> events;
    std::vector<WString> changes;
    std::vector<int> doubleClickMarks;
    std::vector<Scroll> scrolls;
    std::vector<Point> buttonDowns;

protected:
    void DoDataExchange(DataExchange& exchange) override {
        exchange.Text(kEditId, m_strName, m_nLimit);
        exchange.Check(kCheckId, m_nCheck);
    }
    // The base step comes first, so onInit works on a dialog that has been through it. The base's
    // own result is dropped and true is returned in its place.
    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        events.push_back("init");
        if (onInit) onInit(*this);
        return true;
    }
    // With onOk set, Dialog::OnOK is not called, so a hook that wants the base behaviour has to
    // bring it about itself. "ok" is recorded either way.
    void OnOK() override {
        events.push_back("ok");
        if (onOk) {
            onOk(*this);
        } else {
            Dialog::OnOK();
        }
    }
    void OnCancel() override {
        // Recorded before the base step, so the entry is there whatever that step does to the
        // dialog.
        events.push_back("cancel");
        Dialog::OnCancel();
    }
};

}  // namespace zyld::kit::test
