#include "HelpViewer.h"

#include <QAction>
#include <QDesktopServices>
#include <QImage>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStringDecoder>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <vector>

#include "Errors.h"

namespace platform {

namespace {

// Pages of the open file have addresses of their own, so that no address of
// a page is ever taken for a file on the disk.
const QString kHelpScheme = QStringLiteral("pellimo-aide");

QUrl HelpRoot() {
  QUrl root;
  root.setScheme(kHelpScheme);
  root.setPath(QStringLiteral("/"));
  return root;
}

// A topic as the contents write it ("export.html#composite").
QUrl TopicUrl(const std::string& topic) { return HelpRoot().resolved(QUrl(QString::fromStdString(topic))); }

QUrl WithoutFragment(const QUrl& url) { return url.adjusted(QUrl::RemoveFragment); }

// The file's texts are UTF-8; older files write Windows code pages, close
// enough to Latin-1 for a title.
QString TextOf(const std::string& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  return utf8.hasError() ? QString::fromLatin1(bytes.data(), qsizetype(bytes.size())) : text;
}

QString MissingPage(const QString& path) {
  const QString page = QStringLiteral(
      "<html><head><title>Page absente</title></head><body><p>La page « %1 » est absente du fichier d'aide.</p>"
      "</body></html>");
  return page.arg(path.toHtmlEscaped());
}

}  // namespace

QUrl HelpPageUrl(const std::string& archivePath) {
  QUrl url = HelpRoot();
  url.setPath(QString::fromStdString(archivePath));
  return url;
}

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::FollowLink);
}

// Only the open file is read: an address elsewhere gets an empty value, so
// that the document does not go and read it from the disk instead.
QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
  const QUrl url = name.isRelative() ? source().resolved(name) : name;
  if (archive_ == nullptr || url.scheme() != kHelpScheme) return QByteArray();
  const std::string path = ArchivePath(url.path().toStdString());
  const std::optional<std::string> bytes = archive_->Read(path);
  if (!bytes) {
    return type == QTextDocument::HtmlResource ? QVariant(MissingPage(QString::fromStdString(path))) : QByteArray();
  }
  const QByteArray data(bytes->data(), qsizetype(bytes->size()));
  if (type == QTextDocument::ImageResource) {
    const QImage image = QImage::fromData(data);
    return image.isNull() ? QVariant(QByteArray()) : QVariant(image);
  }
  return data;
}

// Pages of the file open here; web and mail links go to the desktop's own
// programs; anything else (a file on the disk) is not followed.
void HelpBrowser::FollowLink(const QUrl& link) {
  const QUrl url = link.isRelative() ? source().resolved(link) : link;
  const QString scheme = url.scheme().toLower();
  if (scheme == kHelpScheme) {
    setSource(url);
  } else if (scheme == "http" || scheme == "https" || scheme == "mailto") {
    QDesktopServices::openUrl(url);
  }
}

HelpViewer::HelpViewer() : browser_(new HelpBrowser), contents_(new QTreeWidget), home_(nullptr) {
  setWindowTitle(QStringLiteral("Aide de Pellimo"));
  // The program ends with its main window only.
  setAttribute(Qt::WA_QuitOnClose, false);

  contents_->setHeaderHidden(true);
  contents_->setColumnCount(1);
  auto* splitter = new QSplitter;
  splitter->addWidget(contents_);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({220, 560});
  setCentralWidget(splitter);

  QToolBar* tools = addToolBar(QStringLiteral("Navigation"));
  tools->setMovable(false);
  QAction* back = tools->addAction(QStringLiteral("Précédent"), browser_, &QTextBrowser::backward);
  QAction* forward = tools->addAction(QStringLiteral("Suivant"), browser_, &QTextBrowser::forward);
  home_ = tools->addAction(QStringLiteral("Accueil"), browser_, &QTextBrowser::home);
  home_->setEnabled(false);
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

  connect(contents_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ShowContentsEntry(item); });
  connect(contents_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { ShowContentsEntry(item); });
  connect(browser_, &QTextBrowser::sourceChanged, this, &HelpViewer::MarkContentsEntry);
  resize(780, 540);
}

HelpViewer::~HelpViewer() { browser_->SetArchive(nullptr); }

void HelpViewer::Open(const std::string& helpFile) {
  file_ = helpFile;
  browser_->SetArchive(nullptr);
  contents_->clear();
  archive_.reset();
  home_->setEnabled(false);
  try {
    archive_ = std::make_unique<ChmFile>(helpFile);
  } catch (const PlatformError& failure) {
    browser_->setSource(QUrl());
    browser_->clearHistory();
    browser_->setPlainText(QString::fromStdString(failure.what()));
    return;
  }
  browser_->SetArchive(archive_.get());
  FillContents();
  const QUrl start = HelpPageUrl(archive_->StartPage());
  // A browser that showed this address before still holds it; load it anew.
  if (WithoutFragment(browser_->source()) == start) browser_->setSource(QUrl());
  browser_->setSource(start);
  browser_->clearHistory();
  home_->setEnabled(true);
}

void HelpViewer::FillContents() {
  std::vector<QTreeWidgetItem*> parents;
  for (const ContentsEntry& entry : archive_->Contents()) {
    parents.resize(std::min<std::size_t>(std::size_t(entry.level), parents.size()));
    auto* item = parents.empty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
    item->setText(0, TextOf(entry.name));
    item->setData(0, Qt::UserRole, QString::fromStdString(entry.local));
    parents.push_back(item);
  }
  contents_->expandAll();
}

void HelpViewer::ShowContentsEntry(QTreeWidgetItem* item) {
  const std::string local = item->data(0, Qt::UserRole).toString().toStdString();
  if (!local.empty()) browser_->setSource(TopicUrl(local));
}

// The contents follow the page shown, however it was reached.
void HelpViewer::MarkContentsEntry(const QUrl& page) {
  const QSignalBlocker blocker(contents_);
  for (QTreeWidgetItemIterator it(contents_); *it != nullptr; ++it) {
    const std::string local = (*it)->data(0, Qt::UserRole).toString().toStdString();
    if (!local.empty() && WithoutFragment(TopicUrl(local)) == WithoutFragment(page)) {
      contents_->setCurrentItem(*it);
      return;
    }
  }
  contents_->setCurrentItem(nullptr);
}

}  // namespace platform
