/*
 * Plays the user for code that opens windows through the kit, without a real display. A
 * ScriptedUser installs itself as the backend and holds a queue of steps, which must stand in the
 * order in which the windows will open. Each window that opens takes the front step; a dialog step
 * receives a DialogDriver, which turns clicks, keys and mouse moves into calls on the DialogWindow
 * and then handles what they left pending. Departures from the script become test failures, and
 * the window still gets an answer so that the code under test can go on. What was shown and
 * answered is recorded for the test to inspect.
 */
#include "tests/kit/scripted/scripted_user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/text.h"
#include "tests/kit/scripted/scripted_window.h"

namespace zyld::kit::scripted {
namespace {

// Past this many faults the script has lost the code under test: stop it rather than loop.
constexpr int kMaxFailures = 50;
// Number of moves a drag makes between pressing and releasing the button.
constexpr int kDragSteps = 4;

const char* ButtonsName(MessageButtons buttons) {
    return buttons == MessageButtons::YesNo ? "Yes/No" : "OK";
}

// Gives, for example, message box (Yes/No) 120 "Replace it?"; a string id of 0 is left out.
std::string DescribeMessage(const MessageRequest& request) {
    std::string text = std::string("message box (") + ButtonsName(request.buttons) + ")";
    if (request.stringId != 0) text += " " + std::to_string(request.stringId);
    return text + " \"" + Describe(request.text) + "\"";
}

// The answer when the script gives no usable one: No rather than Yes, so that the code under test
// goes on without the consent it asked for.
int SafeAnswer(const MessageRequest& request) {
    return request.buttons == MessageButtons::YesNo ? kIdNo : kIdOk;
}

// Only the buttons the box shows count, so kIdCancel is accepted for neither kind.
bool Answers(const MessageRequest& request, int answer) {
    return request.buttons == MessageButtons::YesNo ? answer == kIdYes || answer == kIdNo
                                                    : answer == kIdOk;
}

}  // namespace

std::string Describe(WStringView text) { return platform::ToUtf8(text); }

// Keeps references only. RunStep makes the driver on its stack, so a script must not hold on to it
// after its step.
DialogDriver::DialogDriver(ScriptedUser& user, DialogWindow& window, ScriptedWindow& shown)
    : m_user(user), m_window(window), m_shown(shown) {}

int DialogDriver::TemplateId() const { return m_window.Template().id; }

bool DialogDriver::IsOpen() const { return !m_window.Ended(); }

const WString& DialogDriver::Caption() const { return m_window.Caption(); }

const ControlState& DialogDriver::State(int id) const {
    // Returned after a failure so that the caller still has a valid reference to read; being
    // static, it outlives the call.
    static const ControlState kMissing;
    const ControlState* state = m_window.Find(id);
    if (state == nullptr) {
        m_user.Fail("dialog " + std::to_string(TemplateId()) + " has no control " +
                    std::to_string(id));
        return kMissing;
    }
    return *state;
}

int DialogDriver::FocusId() const { return m_window.FocusId(); }

const Bitmap& DialogDriver::Screen() const { return m_shown.Screen(); }

bool DialogDriver::CanAct(const char* action) const {
    if (IsOpen()) return true;
    m_user.Fail(std::string("cannot ") + action + ": dialog " + std::to_string(TemplateId()) +
                " has ended");
    return false;
}

// Reports why a real user could not reach the control and returns null, or returns the window's
// own state of it. Callers that go on reading through the pointer see the text as the dialog's
// handlers have left it.
ControlState* DialogDriver::UsableControl(int id, const char* action) {
    if (!CanAct(action)) return nullptr;
    ControlState* state = m_window.Find(id);
    const std::string where = std::string(action) + " control " + std::to_string(id) +
                              " of dialog " + std::to_string(TemplateId());
    if (state == nullptr) {
        m_user.Fail("cannot " + where + ": no such control");
    } else if (!state->visible) {
        m_user.Fail("cannot " + where + ": it is hidden");
    } else if (!state->enabled) {
        m_user.Fail("cannot " + where + ": it is disabled");
    } else {
        return state;
    }
    return nullptr;
}

// Called after an action so that the script's next look at the dialog already sees its effects.
void DialogDriver::Settle() { m_shown.HandlePending(); }

void DialogDriver::Click(int id) {
    if (UsableControl(id, "click") == nullptr) return;
    m_window.UserClick(id);
    Settle();
}

void DialogDriver::Focus(int id) {
    if (UsableControl(id, "focus") == nullptr) return;
    m_window.UserFocus(id);
}

// Appends the text one character at a time, each as an edit of its own, so the dialog reacts to
// every intermediate text. An edit may end the dialog, which is why the loop checks IsOpen each
// time.
void DialogDriver::Type(int id, WStringView text) {
    ControlState* state = UsableControl(id, "type into");
    if (state == nullptr) return;
    m_window.UserFocus(id);
    // Counted in code units; 0 means no limit.
    const std::size_t limit = static_cast<std::size_t>(state->textLimit);
    for (std::size_t i = 0; i < text.size() && IsOpen();) {
        // A character outside the basic plane is one key press of two code units.
        const std::size_t units =
            text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() ? 2 : 1;
        const WString typed = state->text + WString(text.substr(i, units));
        // Typing stops at the first character that does not fit, and a pair is never split: with a
        // limit of 2, "a" is entered, but a following pair would make 3 units and is dropped
        // whole.
        if (limit != 0 && typed.size() > limit) break;
        m_window.UserEditText(id, typed);
        Settle();
        i += units;
    }
}

// Unlike Type, this makes a single edit holding as much of the text as fits.
void DialogDriver::Paste(int id, WStringView text) {
    ControlState* state = UsableControl(id, "paste into");
    if (state == nullptr) return;
    m_window.UserFocus(id);
    const std::size_t limit = static_cast<std::size_t>(state->textLimit);
    // With a limit of 10 and 7 units present, 3 more are taken. Text already at or over the limit
    // leaves no room; without that check the unsigned subtraction would wrap to a huge number.
    const std::size_t room =
        limit == 0 ? text.size() : (state->text.size() < limit ? limit - state->text.size() : 0);
    m_window.UserEditText(id, state->text + WString(text.substr(0, room)));
    Settle();
}

void DialogDriver::Clear(int id) {
    if (UsableControl(id, "clear") == nullptr) return;
    m_window.UserFocus(id);
    m_window.UserEditText(id, u"");
    Settle();
}

// The dialog sees an edit to empty text before the first new character. An unusable control is
// reported twice, once by each call.
void DialogDriver::Replace(int id, WStringView text) {
    Clear(id);
    Type(id, text);
}

void DialogDriver::Backspace(int id) {
    ControlState* state = UsableControl(id, "delete in");
    // Nothing to delete is not a fault: the key press simply has no effect.
    if (state == nullptr || state->text.empty()) return;
    m_window.UserFocus(id);
    m_window.UserEditText(id, WStringView(state->text).substr(0, state->text.size() - 1));
    Settle();
}

void DialogDriver::Select(int comboId, int index) {
    ControlState* state = UsableControl(comboId, "select in");
    if (state == nullptr) return;
    // With 3 items the valid indexes are 0 to 2; -1 is refused too, so a script cannot use it to
    // clear the selection.
    if (index < 0 || static_cast<std::size_t>(index) >= state->items.size()) {
        m_user.Fail("combo box " + std::to_string(comboId) + " has no item " +
                    std::to_string(index));
        return;
    }
    m_window.UserFocus(comboId);
    m_window.UserSelectItem(comboId, index);
    Settle();
}

void DialogDriver::SelectRow(int listId, int row) {
    if (UsableControl(listId, "select a row of") == nullptr) return;
    m_window.UserSelectRow(listId, row);
    Settle();
}

void DialogDriver::DoubleClick(int listId, int row) {
    if (UsableControl(listId, "double-click") == nullptr) return;
    m_window.UserDoubleClick(listId, row);
    Settle();
}

void DialogDriver::Slide(int sliderId, int position) {
    if (UsableControl(sliderId, "slide") == nullptr) return;
    m_window.UserFocus(sliderId);
    m_window.UserScroll(sliderId, ScrollCode::ThumbTrack, position);
    Settle();
    const ControlState* state = m_window.Find(sliderId);
    // The position is read back after the tracking event, because the dialog's handler may have
    // changed it; the slide ends where the slider really stands.
    m_window.UserScroll(sliderId, ScrollCode::EndTrack, state->position);
    Settle();
}

void DialogDriver::MouseDown(Point point) {
    if (!CanAct("press the mouse button")) return;
    m_window.UserMouse(MouseAction::ButtonDown, point);
    Settle();
}

void DialogDriver::MouseMove(Point point) {
    if (!CanAct("move the mouse")) return;
    m_window.UserMouse(MouseAction::Move, point);
    Settle();
}

void DialogDriver::MouseUp(Point point) {
    if (!CanAct("release the mouse button")) return;
    m_window.UserMouse(MouseAction::ButtonUp, point);
    Settle();
}

void DialogDriver::Drag(Point from, Point to) {
    MouseDown(from);
    for (int step = 1; step <= kDragSteps; ++step) {
        // Multiplying before dividing makes the last move land exactly on the end point: from x 10
        // to 20 in whole numbers the moves go to 12, 15, 17 and 20.
        MouseMove({from.x + (to.x - from.x) * step / kDragSteps,
                   from.y + (to.y - from.y) * step / kDragSteps});
    }
    MouseUp(to);
}

void DialogDriver::PressArrow(int frameId, int dx, int dy) {
    if (UsableControl(frameId, "press an arrow key on") == nullptr) return;
    m_window.UserFocus(frameId);
    m_window.UserArrowKey(frameId, dx, dy);
    Settle();
}

void DialogDriver::PressEnter() {
    if (!CanAct("press Enter")) return;
    m_window.UserEnter();
    Settle();
}

void DialogDriver::PressEscape() {
    if (!CanAct("press Escape")) return;
    m_window.UserEscape();
    Settle();
}

void DialogDriver::CloseBox() {
    if (!CanAct("click the close box")) return;
    m_window.UserClose();
    Settle();
}

void DialogDriver::Repaint() {
    if (!CanAct("uncover the dialog")) return;
    // Asks for the whole surface, with the same call that RunStep makes before the script starts.
    m_shown.Paint({0, 0, Screen().Width(), Screen().Height()}, true);
    Settle();
}

// The backend found here is put back by the destructor, so scripted users that overlap must end in
// the reverse order of their creation.
ScriptedUser::ScriptedUser() : m_previous(SetBackend(this)) {}

ScriptedUser::~ScriptedUser() {
    SetBackend(m_previous);
    // Adds the failures directly instead of through Fail, which can throw; an exception leaving a
    // destructor would end the process.
    for (const Step& step : m_steps)
        ADD_FAILURE() << "the script's step never came: " << step.description;
}

// The actions run only when the dialog opens, so whatever they capture by reference must live
// until then.
ScriptedUser& ScriptedUser::ExpectDialog(int templateId, DialogActions actions) {
    m_steps.push_back({StepKind::Dialog,
                       "dialog " + std::to_string(templateId),
                       templateId,
                       std::move(actions),
                       {},
                       {}});
    return *this;
}

// A box with another id still uses up this step: it is reported and gets the safe answer. The
// stored function refers to this object, so the object must stay where it is while the step waits.
ScriptedUser& ScriptedUser::AnswerMessage(std::uint32_t stringId, int answer) {
    const std::string description = "message box " + std::to_string(stringId);
    return AnswerMessageWith([this, stringId, answer, description](const MessageRequest& request) {
        if (request.stringId == stringId) return answer;
        Fail("expected " + description + ", got " + DescribeMessage(request));
        return SafeAnswer(request);
    });
}

ScriptedUser& ScriptedUser::AnswerMessageText(WStringView text, int answer) {
    // Copied because the viewed text may be gone by the time the box opens.
    const WString expected(text);
    return AnswerMessageWith([this, expected, answer](const MessageRequest& request) {
        if (request.text == expected) return answer;
        Fail("expected message box \"" + Describe(expected) + "\", got " +
             DescribeMessage(request));
        return SafeAnswer(request);
    });
}

ScriptedUser& ScriptedUser::AnswerMessageWith(MessageAnswer answer) {
    m_steps.push_back({StepKind::Message, "a message box", 0, {}, std::move(answer), {}});
    return *this;
}

ScriptedUser& ScriptedUser::ChooseFile(WStringView path) {
    const WString chosen(path);
    return AnswerFileDialogWith(
        [chosen](const FileDialogRequest&) -> std::optional<WString> { return chosen; });
}

ScriptedUser& ScriptedUser::CancelFileDialog() {
    return AnswerFileDialogWith(
        [](const FileDialogRequest&) -> std::optional<WString> { return std::nullopt; });
}

ScriptedUser& ScriptedUser::AnswerFileDialogWith(FileAnswer answer) {
    m_steps.push_back({StepKind::FileDialog, "a file dialog", 0, {}, {}, std::move(answer)});
    return *this;
}

void ScriptedUser::Fail(const std::string& what) {
    ADD_FAILURE() << what;
    // The first 50 faults are only reported; the 51st throws, and the exception passes through the
    // code under test.
    if (++m_failures > kMaxFailures) {
        throw std::runtime_error("the script gave up after too many faults");
    }
}

// Hands out the front step if it is of the wanted kind. On a mismatch the step stays in the queue,
// so the window it was written for can still come.
std::optional<ScriptedUser::Step> ScriptedUser::Take(StepKind kind, const std::string& opened) {
    if (m_steps.empty()) {
        Fail("unexpected " + opened + ": the script has no step left");
        return std::nullopt;
    }
    if (m_steps.front().kind != kind) {
        Fail("unexpected " + opened + ": the script expects " + m_steps.front().description);
        return std::nullopt;
    }
    // The step leaves the queue before it runs, so a window opened by its actions finds the next
    // step in front.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    return step;
}

// Stands in for the modal loop: it returns once the script's step for this dialog has run and the
// dialog has ended. A dialog that ends during initialisation takes no step, so the script must not
// contain one for it.
int ScriptedUser::RunModal(DialogWindow& window) {
    window.Create(kBaseUnits);
    ScriptedWindow shown(*this, window);
    window.Attach(&shown);
    // Dialogs opened from within this one add their own entries, so this one is found again by
    // index. Entries stand in order of opening, with -1 as the result until the dialog ends.
    const std::size_t index = m_dialogs.size();
    m_dialogs.push_back({window.Template().id, -1});
    window.Initialize();
    shown.HandlePending();
    // A dialog that ended while it initialised was never there for the user.
    if (!window.Ended()) RunStep(window, shown);
    m_dialogs[index].result = window.Result();
    const int result = window.Result();
    window.Finish();
    return result;
}

void ScriptedUser::RunStep(DialogWindow& window, ScriptedWindow& shown) {
    const int id = window.Template().id;
    // Painted before the script runs, so that the driver's Screen already shows the dialog.
    shown.Paint({0, 0, shown.Screen().Width(), shown.Screen().Height()}, true);
    std::optional<Step> step = Take(StepKind::Dialog, "dialog " + std::to_string(id));
    // The step is used up, but its actions are not run, since they were written for the controls
    // of another dialog.
    if (step && step->templateId != id) {
        Fail("expected " + step->description + ", got dialog " + std::to_string(id));
        step.reset();
    }
    if (step) {
        DialogDriver driver(*this, window, shown);
        step->dialog(driver);
        shown.HandlePending();
        if (!window.Ended()) Fail("the script left dialog " + std::to_string(id) + " open");
    }
    // A dialog still open is first closed as a user would close it. Its handler may refuse that,
    // so EndDialog then ends it with kIdCancel.
    if (!window.Ended()) window.UserClose();
    if (!window.Ended()) window.EndDialog(kIdCancel);
}

// Starts from the safe answer and replaces it only with a button the box has: a script that
// answers kIdYes to an OK box gets a failure, and the caller gets kIdOk.
int ScriptedUser::ShowMessage(const MessageRequest& request) {
    int answer = SafeAnswer(request);
    if (std::optional<Step> step = Take(StepKind::Message, DescribeMessage(request))) {
        const int chosen = step->message(request);
        if (Answers(request, chosen)) {
            answer = chosen;
        } else {
            Fail("a " + DescribeMessage(request) + " has no button " + std::to_string(chosen));
        }
    }
    m_messages.push_back({request, answer});
    return answer;
}

// An empty result means cancelled, whether the script chose that, had no fitting step, or named a
// file that does not exist where one must.
std::optional<WString> ScriptedUser::ChooseFile(const FileDialogRequest& request) {
    std::optional<WString> answer;
    const std::string opened = request.open ? "open-file dialog" : "save-file dialog";
    if (std::optional<Step> step = Take(StepKind::FileDialog, opened)) {
        answer = step->file(request);
    }
    if (answer && request.open && (request.flags & kFileMustExist) != 0) {
        // The extension is added only for this check on the real file system; the caller and the
        // record get the path as the script gave it.
        const WString path = WithDefaultExtension(*answer, request.defaultExtension);
        if (!std::filesystem::exists(std::filesystem::path(platform::ToUtf8(path)))) {
            Fail("the open-file dialog takes only existing files, not " + Describe(path));
            answer.reset();
        }
    }
    m_fileDialogs.push_back({request, answer});
    return answer;
}

// Starts no program: it records the request and gives the result the test has set.
bool ScriptedUser::OpenWithAssociatedProgram(const WString& path, const WString& workFolder) {
    m_opened.push_back({path, workFolder});
    return m_openerWorks;
}

// The depth falls again with each EndWaitCursor, so it is back at its old value once the calls
// balance; the second counter keeps the total number of times the cursor was asked for.
void ScriptedUser::BeginWaitCursor() {
    ++m_waitDepth;
    ++m_waitShown;
}

void ScriptedUser::EndWaitCursor() { --m_waitDepth; }

}  // namespace zyld::kit::scripted
