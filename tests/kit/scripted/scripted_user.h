#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/wide_string.h"
#include "ui/kit/backend.h"
#include "ui/kit/bitmap.h"
#include "ui/kit/controls.h"
#include "ui/kit/geometry.h"

namespace zyld::kit::scripted {

// Pixels of a dialog base unit in scripted runs: those of an 8-point dialog font on the screen
// the templates were designed for, so that layouts in tests are fixed.
inline constexpr BaseUnits kBaseUnits{6, 13};
// The colour of a dialog's background where nothing else is painted.
inline constexpr Color kDialogColor = 0xF0F0F0;

// One drawing operation of a paint handler.
struct DrawCall {
    enum class Kind { MoveTo, LineTo, Rectangle, StretchBitmap, DrawBitmap, Text };
    Kind kind = Kind::MoveTo;
    int surface = 0;  // the control painted on; 0 for the dialog's client area
    Point point;      // MoveTo, LineTo, DrawBitmap
    Rect rect;        // Rectangle, Text; StretchBitmap's destination
    Rect sourceRect;  // StretchBitmap
    Bitmap bitmap;    // StretchBitmap, DrawBitmap: the source as it was drawn
    WString text;     // Text
};

struct PaintRecord {
    int templateId = 0;
    Rect area;
    bool erase = false;
    std::vector<DrawCall> calls;
};

struct ShownDialog {
    int templateId = 0;
    int result = -1;  // -1 while it runs
};

struct ShownMessage {
    MessageRequest request;
    int answer = 0;
};

struct ShownFileDialog {
    FileDialogRequest request;
    std::optional<WString> answer;
};

struct OpenedFile {
    WString path;
    WString workFolder;
};

class ScriptedUser;
class ScriptedWindow;

// The user in front of one open dialog: reads what it shows and acts on it. Acting where a
// user could not (a hidden or disabled control, a dialog that has ended) fails the test.
class DialogDriver {
public:
    DialogDriver(ScriptedUser& user, DialogWindow& window, ScriptedWindow& shown);

    int TemplateId() const;
    bool IsOpen() const;
    const WString& Caption() const;
    // The state of a control; a missing id fails the test and reads as an empty text.
    const ControlState& State(int id) const;
    WString Text(int id) const { return State(id).text; }
    bool IsEnabled(int id) const { return State(id).enabled; }
    bool IsVisible(int id) const { return State(id).visible; }
    int Check(int id) const { return State(id).check; }
    int FocusId() const;
    // A typed view of a control, for its rows, items, range and the like.
    template <class T>
    T Item(int id) {
        ControlState* state = m_window.Find(id);
        return state != nullptr && T::Accepts(state->kind) ? T(m_window, state) : T();
    }
    // The dialog's client area as last painted.
    const Bitmap& Screen() const;

    void Click(int id);
    void Focus(int id);
    // Types at the end of the text, one character after another; what the edit's limit does
    // not take is lost, as on a keyboard.
    void Type(int id, WStringView text);
    // Inserts at the end in one change, cut to the edit's limit.
    void Paste(int id, WStringView text);
    void Clear(int id);
    void Replace(int id, WStringView text);
    void Backspace(int id);
    void Select(int comboId, int index);
    void SelectRow(int listId, int row);
    // -1 double-clicks empty space below the rows.
    void DoubleClick(int listId, int row);
    // Drags the thumb to the position and lets it go.
    void Slide(int sliderId, int position);
    void MouseDown(Point point);
    void MouseMove(Point point);
    void MouseUp(Point point);
    // Button down at from, moves in steps to to, button up there.
    void Drag(Point from, Point to);
    // An arrow key on a frame that takes the keyboard (the placement preview): a step of dx, dy
    // pixels, as the backends hand it on.
    void PressArrow(int frameId, int dx, int dy);
    void PressEnter();
    void PressEscape();
    void CloseBox();
    // Repaints the whole dialog, as when it is uncovered.
    void Repaint();

private:
    bool CanAct(const char* action) const;
    ControlState* UsableControl(int id, const char* action);
    void Settle();

    ScriptedUser& m_user;
    DialogWindow& m_window;
    ScriptedWindow& m_shown;
};

using DialogActions = std::function<void(DialogDriver& dialog)>;
using MessageAnswer = std::function<int(const MessageRequest& message)>;
using FileAnswer = std::function<std::optional<WString>(const FileDialogRequest& request)>;

// The backend of tests: a script plays the user. Each modal window that opens (dialog,
// message box, file dialog) takes the next step of the script; a window that the step does not
// expect fails the test and is answered as safely as it allows (Cancel, No, OK). Installed as
// the kit's backend for its lifetime; steps never reached fail the test at its end.
class ScriptedUser : public Backend {
public:
    ScriptedUser();
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;
    ~ScriptedUser() override;

    // The steps, in the order the windows open.
    ScriptedUser& ExpectDialog(int templateId, DialogActions actions);
    // A message box loaded from this string, answered with this button.
    ScriptedUser& AnswerMessage(std::uint32_t stringId, int answer = kIdOk);
    // A message box with exactly this text (for formatted messages).
    ScriptedUser& AnswerMessageText(WStringView text, int answer = kIdOk);
    ScriptedUser& AnswerMessageWith(MessageAnswer answer);
    // A file dialog: the path the user picks, or Cancel.
    ScriptedUser& ChooseFile(WStringView path);
    ScriptedUser& CancelFileDialog();
    ScriptedUser& AnswerFileDialogWith(FileAnswer answer);

    // True when every step has been reached.
    bool Done() const { return m_steps.empty(); }

    const std::vector<ShownDialog>& Dialogs() const { return m_dialogs; }
    const std::vector<ShownMessage>& Messages() const { return m_messages; }
    const std::vector<ShownFileDialog>& FileDialogs() const { return m_fileDialogs; }
    const std::vector<PaintRecord>& Paints() const { return m_paints; }
    const std::vector<OpenedFile>& OpenedFiles() const { return m_opened; }
    int WaitCursorDepth() const { return m_waitDepth; }
    int WaitCursorsShown() const { return m_waitShown; }

    int RunModal(DialogWindow& window) override;
    int ShowMessage(const MessageRequest& request) override;
    std::optional<WString> ChooseFile(const FileDialogRequest& request) override;
    bool OpenWithAssociatedProgram(const WString& path, const WString& workFolder) override;
    // Whether the desktop has a program for the files the code opens; it has by default.
    void SetOpenerWorks(bool works) { m_openerWorks = works; }
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    // For the driver and the windows: a fault of the script or of the code under test.
    void Fail(const std::string& what);
    void RecordPaint(PaintRecord record) { m_paints.push_back(std::move(record)); }

private:
    enum class StepKind { Dialog, Message, FileDialog };
    struct Step {
        StepKind kind;
        std::string description;
        int templateId = 0;
        DialogActions dialog;
        MessageAnswer message;
        FileAnswer file;
    };

    // The next step when it is of this kind; else the test fails and nothing is taken.
    std::optional<Step> Take(StepKind kind, const std::string& opened);
    void RunStep(DialogWindow& window, ScriptedWindow& shown);

    Backend* m_previous = nullptr;
    std::deque<Step> m_steps;
    std::vector<ShownDialog> m_dialogs;
    std::vector<ShownMessage> m_messages;
    std::vector<ShownFileDialog> m_fileDialogs;
    std::vector<PaintRecord> m_paints;
    std::vector<OpenedFile> m_opened;
    bool m_openerWorks = true;
    int m_waitDepth = 0;
    int m_waitShown = 0;
    int m_failures = 0;
};

// A text for failure messages.
std::string Describe(WStringView text);

}  // namespace zyld::kit::scripted
