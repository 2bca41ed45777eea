// The about panel: showing and hiding it, its links to web pages and to a mail
// message, and the help, which the window opens on F1.
#include <QKeyEvent>

#include "Application.h"
#include "Gif.h"
#include "Help.h"
#include "Keys.h"
#include "Links.h"
#include "Shell.h"

namespace {

// The desktop opens the target with the program it goes with; whether it can
// is not asked, and a failure is not reported.
void OpenWithShell(Gif* window, std::string_view target) {
  platform::ShellExecuteA(window, "Open", std::string(target), "", platform::ProgramFolder(), platform::kShowNormal);
}

}  // namespace

void Gif::Image3_Click() { Frame4->SetVisible(true); }

void Gif::Frame4_DblClick() { Frame4->SetVisible(false); }

void Gif::Image8_Click() { Frame4->SetVisible(false); }

void Gif::Label10_Click() { Frame4->SetVisible(false); }

// The help opens from the event queue, once this handler has returned.
void Gif::Image7_Click() { platform::SendKeys("{F1}"); }

void Gif::Label11_Click() { platform::SendKeys("{F1}"); }

void Gif::Image6_Click() { OpenWithShell(this, links::kMakerHomePage); }

void Gif::Label9_Click() { OpenWithShell(this, links::kDownloadPage); }

void Gif::Label8_Click() { OpenWithShell(this, links::kAuthorSite); }

void Gif::Label7_Click() {
  OpenWithShell(
      this, links::MailTarget(links::kAuthorMail, platform::AppMajor(), platform::AppMinor(), platform::AppRevision()));
}

// F1 reaches the window from whichever of its controls has the focus, since
// none of them takes the key for itself.
void Gif::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_F1) return QWidget::keyPressEvent(event);
  event->accept();
  platform::ShowHelp(platform::HelpFile());
}
