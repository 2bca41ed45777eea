// The about panel: shown and hidden by clicks at the controls' places, its
// links as requests to the desktop shell, and the help, which opens when F1
// reaches the window, from the help picture's click or from the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Application.h"
#include "DrivenWindow.h"
#include "Help.h"
#include "HelpViewer.h"
#include "Links.h"
#include "Pointer.h"
#include "QtTestMain.h"
#include "Shell.h"

namespace {

const std::string kHelpFile = PELLIMO_HELP_FILE;

using fixture::HandlePendingEvents;

TEST(MailTarget, JoinsTheAddressAndTheSubjectWithTheVersionUnpaddedAndUnescaped) {
  struct Case {
    int major, minor, revision;
    std::string target;
  };
  const std::vector<Case> cases = {
      {1, 1, 0, "mailto:auteur@example.net?subject=Pellimo V1.1.0"},
      {2, 10, 12, "mailto:auteur@example.net?subject=Pellimo V2.10.12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(links::MailTarget("auteur@example.net", c.major, c.minor, c.revision), c.target);
  }
}

// The window as the user sees it after start-up, active, with its shell
// requests and failure reports recorded.
class AboutPanel : public testing::Test {
 protected:
  void SetUp() override {
    driven.Start();
    Activate();
  }

  // Closing only schedules the viewer's deletion; HandlePendingEvents() carries it out, so the
  // check that none is open has to come after it. The help file is put back here because the hook
  // reset after each test doesn't cover it.
  void TearDown() override {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (dynamic_cast<platform::HelpViewer*>(widget) != nullptr) widget->close();
    }
    HandlePendingEvents();
    EXPECT_EQ(platform::OpenHelpViewer(), nullptr);
    platform::SetHelpFile("");
  }

  // A control gets the application's focus only while its window is active. A failed ASSERT here
  // skips the test body when SetUp() makes the call, but from a body it only marks the test as
  // failed, and the body goes on.
  void Activate() {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // Throws for an unknown name, so that a misspelt row in a table fails its test with that name
  // instead of dereferencing null.
  platform::Control& Named(const std::string& name) const {
    platform::Control* control = window.ControlNamed(name);
    if (control == nullptr) throw std::out_of_range("no control " + name);
    return *control;
  }

  // A point of a control in window pixels: `at` inside it, or its centre.
  QPoint PointOn(const std::string& name, std::optional<QPoint> at = std::nullopt) const {
    const platform::Control& control = Named(name);
    return control.mapTo(&window, at.value_or(control.rect().center()));
  }

  // Goes to the native window, not to a control: Qt finds the receiver by position, as for a real
  // mouse. A control covered by the panel therefore gets nothing. The call also runs the event
  // queue, so that the effects can be checked right after it.
  void Click(QPoint at) { QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at); }
  void DoubleClick(QPoint at) { QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, at); }

  void ShowPanel() {
    Click(PointOn("Image3"));
    ASSERT_TRUE(window.Frame4->isVisible());
  }

  fixture::DrivenWindow driven;
  Gif& window = driven.gif;
};

// One press and its outcome. The control aimed at and the one that receives the press can differ:
// over Shape7 the pointer finds Frame4, as shapes take no mouse input.
struct PanelPress {
  const char* what;
  const char* on;            // the control whose place is pressed
  std::optional<QPoint> at;  // in that control, pixels; its centre when none
  const char* receiver;      // the control that the pointer finds there
  bool doubleClick;
  bool shownBefore, shownAfter;
};
void PrintTo(const PanelPress& press, std::ostream* out) { *out << press.what; }

class PanelPresses : public AboutPanel, public testing::WithParamInterface<PanelPress> {};

// What else the window shows, and which of its controls has the focus.
struct Surroundings {
  std::map<std::string, bool> visible;
  // Taken from the window, which remembers its focus control even while another window, such as
  // the help viewer, is active.
  QWidget* focus;
  bool operator==(const Surroundings&) const = default;
};

TEST_P(PanelPresses, ShowOrHideThePanelAndNothingElse) {
  const PanelPress& press = GetParam();
  // The colour panel open, the bottom strip hidden beneath it, a highlight and
  // the tip shown, the focus in the folder list.
  window.FraCoul->SetVisible(true);
  window.Frame3->SetVisible(false);
  window.Shape3->SetVisible(true);
  window.LabTTT->SetVisible(true);
  window.dirSource->findChild<QListWidget*>()->setFocus();
  // Shown after the other controls are set and before the snapshot, so that only the press under
  // test can account for a difference.
  if (press.shownBefore) ShowPanel();
  ASSERT_EQ(window.Frame4->isVisible(), press.shownBefore);
  auto surroundings = [this] {
    Surroundings now{{}, window.focusWidget()};
    for (const char* name :
         {"FraCoul", "Frame3", "Frame1", "LabTTT", "Shape2", "Shape3", "Shape4", "Shape5", "Shape6"}) {
      now.visible[name] = Named(name).Visible();
    }
    return now;
  };
  const Surroundings before = surroundings();
  platform::SetHelpFile(kHelpFile);

  const QPoint at = PointOn(press.on, press.at);
  // Makes sure that the row tests what it says: if another control lay at this point, the outcome
  // could still match by chance.
  ASSERT_EQ(window.childAt(at), &Named(press.receiver)) << press.what;
  press.doubleClick ? DoubleClick(at) : Click(at);

  EXPECT_EQ(window.Frame4->isVisible(), press.shownAfter) << press.what;
  EXPECT_TRUE(surroundings() == before) << press.what;
  EXPECT_TRUE(driven.failures.empty());
}

// The rows tell apart where and how the panel closes: a double click on its bare surface hides it,
// a single one doesn't, and a double click on a label above the surface leaves it shown. The texts
// in the first column become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    AboutPanel, PanelPresses,
    testing::Values(PanelPress{"about_picture_click", "Image3", {}, "Image3", false, false, true},
                    PanelPress{"about_picture_double_click", "Image3", {}, "Image3", true, false, true},
                    PanelPress{"panel_surface_double_click", "Frame4", QPoint(10, 200), "Frame4", true, true, false},
                    PanelPress{"double_click_inside_the_banner_outline", "Shape7", QPoint(6, 56), "Frame4", true, true,
                               false},
                    PanelPress{"panel_surface_click", "Frame4", QPoint(10, 200), "Frame4", false, true, true},
                    PanelPress{"title_double_click", "Label12", QPoint(20, 10), "Label12", true, true, true},
                    PanelPress{"notice_double_click", "Label1(1)", {}, "Label1(1)", true, true, true},
                    PanelPress{"back_picture_click", "Image8", {}, "Image8", false, true, false},
                    PanelPress{"back_label_click", "Label10", {}, "Label10", false, true, false},
                    PanelPress{"help_picture_click", "Image7", {}, "Image7", false, true, true},
                    PanelPress{"help_label_click", "Label11", {}, "Label11", false, true, true},
                    PanelPress{"banner_click", "Image6", {}, "Image6", false, true, true},
                    PanelPress{"download_link_click", "Label9", {}, "Label9", false, true, true},
                    PanelPress{"site_link_click", "Label8", {}, "Label8", false, true, true},
                    PanelPress{"mail_link_click", "Label7", {}, "Label7", false, true, true}),
    [](const testing::TestParamInfo<PanelPress>& info) { return std::string(info.param.what); });

// The panel covers what it overlaps while shown and gives it back unchanged.
TEST_F(AboutPanel, LiesOverTheOpenColourPanelAndTheRightColumnUntilHidden) {
  window.FraCoul->SetVisible(true);
  window.HScroll2->SetValue(40);
  // Both points are worked out before the panel is shown, then tried under it and again after it
  // is hidden. While it is shown, the hit may be the panel or a widget inside it.
  const QPoint onColourPanel = PointOn("HScroll2");
  const QPoint onExportPicture = PointOn("Image4");
  ShowPanel();
  for (const QPoint at : {onColourPanel, onExportPicture}) {
    QWidget* hit = window.childAt(at);
    EXPECT_TRUE(hit == window.Frame4 || window.Frame4->isAncestorOf(hit)) << at.x() << "," << at.y();
  }
  EXPECT_TRUE(window.FraCoul->isVisible());

  Click(PointOn("Image8"));
  EXPECT_FALSE(window.Frame4->isVisible());
  // The pointer finds a widget inside HScroll2, not the control itself, hence the ancestor test.
  EXPECT_TRUE(window.HScroll2->isAncestorOf(window.childAt(onColourPanel)));
  EXPECT_EQ(window.childAt(onExportPicture), window.Image4);
  EXPECT_EQ(window.HScroll2->Value(), 40);
}

TEST_F(AboutPanel, EachLinkAsksTheShellToOpenItsAddressFromTheProgramsFolder) {
  ShowPanel();
  const std::vector<std::pair<const char*, std::string>> links = {
      {"Image6", "https://www.example.org/"},
      {"Label9", "https://www.example.org/vederor"},
      {"Label8", "https://www.example.net/"},
      {"Label7", "mailto:auteur@example.net?subject=Pellimo V1.1.0"},
  };
  for (const auto& [control, target] : links) {
    // Cleared before each click, so a count of 1 stands for this click alone.
    driven.shellRequests.clear();
    Click(PointOn(control));
    ASSERT_EQ(driven.shellRequests.size(), 1u) << control;
    const platform::ShellRequest& request = driven.shellRequests[0];
    EXPECT_EQ(request.verb, "Open") << control;
    EXPECT_EQ(request.file, target) << control;
    EXPECT_EQ(request.parameters, "") << control;
    EXPECT_EQ(request.directory, platform::ProgramFolder()) << control;
    EXPECT_EQ(request.showCommand, 1) << control;
  }

  // No guard against repeats: two clicks, two requests.
  driven.shellRequests.clear();
  Click(PointOn("Label9"));
  Click(PointOn("Label9"));
  EXPECT_EQ(driven.ShellRequestFiles(),
            (std::vector<std::string>{"https://www.example.org/vederor", "https://www.example.org/vederor"}));
  EXPECT_TRUE(window.Frame4->isVisible());
}

// With no opener at all the click goes unnoticed.
TEST_F(AboutPanel, ALinkThatTheShellCannotOpenReportsNothingAndLeavesThePanelShown) {
  QTemporaryDir noPrograms;
  ASSERT_TRUE(noPrograms.isValid());
  const QByteArray path = qgetenv("PATH");
  // An empty folder as PATH leaves no program to be found by name, and clearing the hook takes
  // away the recorder, so the request goes its real way. PATH belongs to the whole process and is
  // put back before the checks.
  qputenv("PATH", noPrograms.path().toLocal8Bit());
  platform::SetShellRequestHook({});
  ShowPanel();
  Click(PointOn("Label7"));
  Click(PointOn("Image6"));
  qputenv("PATH", path);
  EXPECT_TRUE(window.Frame4->isVisible());
  EXPECT_TRUE(driven.failures.empty());
}

// The click only posts F1: the viewer opens from the event queue, after the
// click's handler has returned, at the help file's start page.
TEST_F(AboutPanel, TheHelpClickPostsF1AndTheViewerOpensOnceTheClickIsHandled) {
  platform::SetHelpFile(kHelpFile);
  ShowPanel();
  for (const char* control : {"Image7", "Label11"}) {
    const QPoint at = PointOn(control);
    // ClickAt() sends the events straight to the widget and returns; Click() would run the event
    // queue as well, and the viewer could already be open at the next check.
    ASSERT_EQ(fixture::WidgetAt(window, at), &Named(control));
    fixture::ClickAt(window, at);  // the click's handler has returned, the event queue has not run
    EXPECT_EQ(platform::OpenHelpViewer(), nullptr) << control;

    HandlePendingEvents();
    platform::HelpViewer* viewer = platform::OpenHelpViewer();
    ASSERT_NE(viewer, nullptr) << control;
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->File(), kHelpFile);
    EXPECT_EQ(viewer->Browser()->documentTitle(), "Présentation de Pellimo");
    EXPECT_TRUE(window.Frame4->isVisible());
    // The second round must start without a viewer, or its check for none would find the old one.
    // The viewer may also have taken the activation, so the window is made active again.
    viewer->close();
    HandlePendingEvents();
    Activate();
  }
}

struct Focus {
  const char* what;
  bool panelShown;
  // A function, since the window doesn't exist yet when the parameters are made; the test calls it
  // with the fixture's window.
  std::function<QWidget*(Gif&)> focused;  // nullptr: the window itself
};
void PrintTo(const Focus& focus, std::ostream* out) { *out << focus.what; }

class F1 : public AboutPanel, public testing::WithParamInterface<Focus> {};

TEST_P(F1, OnTheKeyboardOpensTheHelpAtItsStartPageWhicheverControlHasTheFocus) {
  const Focus& focus = GetParam();
  platform::SetHelpFile(kHelpFile);
  window.FraCoul->SetVisible(true);
  if (focus.panelShown) ShowPanel();
  QWidget* focused = focus.focused(window);
  if (focused != nullptr) {
    focused->setFocus();
    // Stops here if the control did not take the focus, rather than sending F1 to another one.
    ASSERT_EQ(QApplication::focusWidget(), focused);
  }

  // Sent to the window, from where Qt passes the key to the control with the focus, which must not
  // keep F1 for itself. keyClick() also runs the event queue, so the viewer is looked up at once.
  QTest::keyClick(window.windowHandle(), Qt::Key_F1);
  platform::HelpViewer* viewer = platform::OpenHelpViewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->File(), kHelpFile);
  EXPECT_EQ(viewer->Browser()->documentTitle(), "Présentation de Pellimo");
  EXPECT_EQ(window.Frame4->isVisible(), focus.panelShown);
}

// The rows look for the Qt widget inside each control, as that is the one that takes the focus.
INSTANTIATE_TEST_SUITE_P(
    AboutPanel, F1,
    testing::Values(
        Focus{"window", false, [](Gif&) -> QWidget* { return nullptr; }},
        Focus{"window_with_the_panel_shown", true, [](Gif&) -> QWidget* { return nullptr; }},
        Focus{"folder_list", false, [](Gif& w) -> QWidget* { return w.dirSource->findChild<QListWidget*>(); }},
        Focus{"file_list", false, [](Gif& w) -> QWidget* { return w.filSource->findChild<QListWidget*>(); }},
        Focus{"drive_list", false, [](Gif& w) -> QWidget* { return w.drvSource->findChild<QComboBox*>(); }},
        Focus{"text_box", false, [](Gif& w) -> QWidget* { return w.Text1[0]->findChild<QLineEdit*>(); }},
        Focus{"scroll_bar", false, [](Gif& w) -> QWidget* { return w.HScroll1->findChild<QScrollBar*>(); }}),
    [](const testing::TestParamInfo<Focus>& info) { return std::string(info.param.what); });

}  // namespace
