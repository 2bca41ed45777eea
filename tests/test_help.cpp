// The help: the help file's name, the compiled Pellimo.chm in its viewer (start
// page, links, pictures, contents), the messages for a file that cannot be
// opened, and F1 sent to the active window, which opens one viewer only.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Chm.h"
#include "Errors.h"
#include "Help.h"
#include "HelpViewer.h"
#include "Keys.h"
#include "PixelAssertions.h"
#include "QtTestMain.h"

namespace {

const std::string kHelpFile = PELLIMO_HELP_FILE;
// QStringLiteral takes only a string literal, so the build must define this macro with its quotes
// included.
const QString kResources = QStringLiteral(PELLIMO_RESOURCES_DIR);

using fixture::HandlePendingEvents;

// Goes through every top-level widget, hidden ones included, so a viewer that was closed but not
// yet deleted still counts. The list is a copy: closing viewers while going through it does not
// disturb the loop.
std::vector<platform::HelpViewer*> HelpViewers() {
  std::vector<platform::HelpViewer*> viewers;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* viewer = dynamic_cast<platform::HelpViewer*>(widget)) viewers.push_back(viewer);
  }
  return viewers;
}

// The <title> of a page of the help file.
QString TitleOf(const std::string& page) {
  // A missing page reads as empty text and so gives an empty title. The title comes back as raw
  // HTML: entities are not decoded, and since the dot does not match a line break, the title must
  // stand on one line to be found.
  platform::ChmFile archive(kHelpFile);
  const QString html = QString::fromStdString(archive.Read(page).value_or(""));
  return QRegularExpression("<title>(.*?)</title>").match(html).captured(1);
}

// One link or picture address as it is written in the page, not yet resolved against the page's
// own address.
struct Reference {
  QString attribute;  // href or src
  QString value;
};

// Finds double-quoted values only, in any letter case. The attribute name is lowered so that
// callers can compare it with "href" directly; the value is kept as written. The pattern is static
// so that it is compiled once for all pages.
std::vector<Reference> ReferencesIn(const std::string& html) {
  std::vector<Reference> references;
  static const QRegularExpression pattern(R"re(\b(href|src)\s*=\s*"([^"]*)")re",
                                          QRegularExpression::CaseInsensitiveOption);
  for (const auto& match : pattern.globalMatch(QString::fromStdString(html))) {
    references.push_back({match.captured(1).toLower(), match.captured(2)});
  }
  return references;
}

// Keeps the archive's own order and spelling. The test of the contents compares these names with
// the results of ArchivePath, so both must begin with a slash.
std::vector<std::string> HtmlPages(const platform::ChmFile& archive) {
  std::vector<std::string> pages;
  for (const std::string& file : archive.Files()) {
    if (file.ends_with(".html")) pages.push_back(file);
  }
  return pages;
}

// Base of the tests that open a viewer. The viewer is reached through one program-wide pointer,
// OpenHelpViewer(), so each test has to end with none left or the next one would start with a used
// window.
class Help : public testing::Test {
 protected:
  void TearDown() override {
    for (platform::HelpViewer* viewer : HelpViewers()) viewer->close();
    // Deletion of a closed window can be deferred to the event loop, so pending events run before
    // the checks. The first check looks at the widgets that exist, the second at the platform's
    // own pointer, which must not dangle.
    HandlePendingEvents();
    EXPECT_TRUE(HelpViewers().empty());
    EXPECT_EQ(platform::OpenHelpViewer(), nullptr);
  }

  // Throws instead of using ASSERT, which needs a function returning void; the exception fails the
  // test all the same. Waiting until the window is exposed matters to tests that click at
  // positions in it. The reference is good until that viewer is closed.
  platform::HelpViewer& Shown(const std::string& helpFile) {
    platform::ShowHelp(helpFile);
    platform::HelpViewer* viewer = platform::OpenHelpViewer();
    if (viewer == nullptr) throw std::runtime_error("no help viewer");
    if (!QTest::qWaitForWindowExposed(viewer)) throw std::runtime_error("help viewer not shown");
    return *viewer;
  }

  static QString Page(const platform::HelpViewer& viewer) { return viewer.Browser()->toPlainText(); }

  // The viewer's tool button captioned `text`.
  static QToolButton* Button(const platform::HelpViewer& viewer, const QString& text) {
    // An action's button exists only inside its bar, hence the search bar by bar. The result is
    // null when no action has the caption, or when its widget is not a tool button.
    for (QToolBar* bar : viewer.findChildren<QToolBar*>()) {
      for (QAction* action : bar->actions()) {
        if (action->text() == text) return qobject_cast<QToolButton*>(bar->widgetForAction(action));
      }
    }
    return nullptr;
  }
};

// ------------------------------------------------------------ file name

TEST(HelpFileName, IsTheProgramFolderTextFollowedBySlashPellimoChm) {
  // The folder's text is not tidied: a slash is added even after one that is already there, so "/"
  // gives "//Pellimo.chm".
  const std::map<std::string, std::string> cases = {
      {"/opt/p", "/opt/p/Pellimo.chm"},
      {"/", "//Pellimo.chm"},
      {"/home/anne/mes outils", "/home/anne/mes outils/Pellimo.chm"},
      {"/opt/p/", "/opt/p//Pellimo.chm"},
  };
  for (const auto& [folder, helpFile] : cases) EXPECT_EQ(platform::HelpFileName(folder), helpFile) << folder;
}

// ------------------------------------------------------------ the file's tables

TEST(HelpTables, SitemapEntriesTakeNameLocalAndDepthOfTheirLists) {
  // Each entry tries another way of writing: entities in a value, single quotes, Local before
  // Name, an entry without Local, an unquoted value. The "site properties" object and the entry
  // inside an HTML comment must yield nothing.
  const std::string hhc = R"(
    <HTML><BODY>
    <OBJECT type="text/site properties"><param name="Window Styles" value="0x800025"></OBJECT>
    <UL>
      <LI><OBJECT type="text/sitemap"><PARAM NAME="Name" VALUE="Accueil &amp; r&#233;sum&#xE9;"><param name="Local" value="index.html"></OBJECT>
      <UL>
        <LI><object TYPE='text/sitemap'><param name='Local' value='a/b.html#x'><param name='Name' value='B'></object>
        <!-- <LI><OBJECT type="text/sitemap"><param name="Name" value="commented out"></OBJECT> -->
        <UL><LI><OBJECT type="text/sitemap"><param name="Name" value="Livre"></OBJECT></UL>
      </UL>
      <LI><OBJECT type="text/sitemap"><param name="Name" value="Fin"><param name="Local" value=fin.html></OBJECT>
    </UL>
    </BODY></HTML>)";
  // The last number is the count of open lists less one. "Livre" stands inside three nested lists
  // and gets 2; "Fin" comes after two of them have closed and is back at 0.
  const std::vector<platform::ContentsEntry> expected = {
      {"Accueil & résumé", "index.html", 0},
      {"B", "a/b.html#x", 1},
      {"Livre", "", 2},
      {"Fin", "fin.html", 0},
  };
  EXPECT_EQ(platform::ParseSitemap(hhc), expected);
  // The text ends inside the value, before the object is closed, so no half-read entry may come
  // out.
  EXPECT_TRUE(platform::ParseSitemap("<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"x").empty());
}

TEST(HelpTables, SystemTableGivesContentsDefaultTopicAndTitle) {
  // Builds one record: a 16-bit code, a 16-bit data length, both low byte first, then the data.
  // Code 9 with the four bytes "HHA\0" becomes 09 00 04 00 followed by those four bytes.
  auto record = [](std::uint16_t code, const std::string& data) {
    std::string bytes;
    bytes += char(code & 0xFF);
    bytes += char(code >> 8);
    bytes += char(data.size() & 0xFF);
    bytes += char(data.size() >> 8);
    return bytes + data;
  };
  // The table begins with four bytes ahead of the first record. The length is passed explicitly,
  // here and for the strings below, because a string built from a plain literal would stop at the
  // first zero byte.
  const std::string version("\x03\0\0\0", 4);
  // Code 0 carries the contents file, 2 the default topic and 3 the title. The record with code 9
  // comes first, so the reader must step over it by its length. The closing zero of each text must
  // not end up in the value.
  const std::string table = version + record(9, std::string("HHA\0", 4)) + record(0, std::string("x.hhc\0", 6)) +
                            record(2, std::string("start.html\0", 11)) + record(3, std::string("Titre\0", 6));
  const platform::SystemTable read = platform::ParseSystemTable(table);
  EXPECT_EQ(read.contentsFile, "x.hhc");
  EXPECT_EQ(read.defaultTopic, "start.html");
  EXPECT_EQ(read.title, "Titre");

  // A record that claims more bytes than there are ends the table.
  const std::string tooLong = std::string("\x02\0\xff\x7f", 4) + "b.html";
  // The last record claims 0x7FFF, or 32,767 bytes, but only the six of "b.html" follow. What was
  // read before it stays, so the contents file is kept while the default topic remains empty.
  // "a.hhc" has no closing zero here and is still read whole.
  const platform::SystemTable cut = platform::ParseSystemTable(version + record(0, "a.hhc") + tooLong);
  EXPECT_EQ(cut.contentsFile, "a.hhc");
  EXPECT_EQ(cut.defaultTopic, "");
  EXPECT_EQ(platform::ParseSystemTable("").defaultTopic, "");
}

TEST(HelpTables, TopicsBecomeArchivePathsWithoutAnchor) {
  EXPECT_EQ(platform::ArchivePath("index.html"), "/index.html");
  // The leading slash is added only where it is missing, and the text from "#" on is dropped.
  EXPECT_EQ(platform::ArchivePath("/a/b.html#x"), "/a/b.html");
  EXPECT_EQ(platform::ArchivePath(""), "/");
}

// ------------------------------------------------------------ the compiled help

TEST_F(Help, OpensAtItsStartPageInAWindowOfItsOwn) {
  platform::HelpViewer& viewer = Shown(kHelpFile);
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_TRUE(viewer.isWindow());
  EXPECT_EQ(viewer.windowTitle(), "Aide de Pellimo");
  EXPECT_TRUE(viewer.IsOpen());
  EXPECT_EQ(viewer.Browser()->documentTitle(), "Présentation de Pellimo");
  EXPECT_TRUE(Page(viewer).contains("Présentation de Pellimo"));
  EXPECT_TRUE(Page(viewer).contains("Pellimo découpe un GIF animé en images fixes."));
  EXPECT_EQ(viewer.Browser()->source().path(), "/index.html");
}

TEST_F(Help, ContentsListTheFilesOwnTableOfContents) {
  platform::HelpViewer& viewer = Shown(kHelpFile);
  platform::ChmFile archive(kHelpFile);
  // The tree is compared with the file's own table as well as with the fixed list below. A
  // mismatch here points at the viewer; a mismatch only in the second comparison points at the
  // contents of the help file.
  const std::vector<platform::ContentsEntry> fromFile =
      platform::ParseSitemap(archive.Read("/Pellimo.hhc").value_or(""));

  std::vector<platform::ContentsEntry> shown;
  for (QTreeWidgetItemIterator it(viewer.Contents()); *it != nullptr; ++it) {
    int level = 0;
    // The tree has no depth of its own to ask for, so the parents are counted up to the top: a
    // top-level item gives 0, its children 1, the same scale as ParseSitemap.
    for (QTreeWidgetItem* parent = (*it)->parent(); parent != nullptr; parent = parent->parent()) ++level;
    // The item's user data holds the entry's address as the table gives it.
    shown.push_back({(*it)->text(0).toStdString(), (*it)->data(0, Qt::UserRole).toString().toStdString(), level});
  }
  EXPECT_EQ(shown, fromFile);
  const std::vector<platform::ContentsEntry> expected = {
      {"Présentation de Pellimo", "index.html", 0}, {"Choisir un GIF", "sources.html", 1},
      {"L'aperçu animé", "apercu.html", 1},         {"Récupérer les vues", "export.html", 1},
      {"La couleur de fond", "couleur.html", 1},    {"Le panneau À propos", "apropos.html", 1},
      {"Les touches et l'aide", "touches.html", 1},
  };
  EXPECT_EQ(shown, expected);

  // Every page of the file is in the contents, and every entry's title is its page's title.
  std::set<std::string> listed;
  for (const auto& entry : shown) {
    listed.insert(platform::ArchivePath(entry.local));
    EXPECT_EQ(TitleOf(platform::ArchivePath(entry.local)).toStdString(), entry.name);
  }
  const std::vector<std::string> pages = HtmlPages(archive);
  // Comparing whole sets works both ways: a page left out of the contents fails, and so does an
  // entry that names no page.
  EXPECT_EQ(listed, std::set<std::string>(pages.begin(), pages.end()));
}

TEST_F(Help, AClickOnAContentsEntryShowsItsPageAndPrecedentGoesBack) {
  platform::HelpViewer& viewer = Shown(kHelpFile);
  QTreeWidget* contents = viewer.Contents();
  QString previousTitle;
  QString lastTitle;
  for (QTreeWidgetItemIterator it(contents); *it != nullptr; ++it) {
    const QRect place = contents->visualItemRect(*it);
    // An item inside a collapsed branch has an empty rectangle, so this also requires the tree to
    // be expanded from the start. Without it the click would go to a meaningless point.
    ASSERT_FALSE(place.isEmpty()) << (*it)->text(0).toStdString();
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(viewer.Browser()->documentTitle(), (*it)->text(0));
    EXPECT_EQ(contents->currentItem(), *it);
    // After the loop lastTitle is the page on show and previousTitle the one before it, which is
    // where a single step back must lead.
    previousTitle = lastTitle;
    lastTitle = (*it)->text(0);
  }

  QToolButton* back = Button(viewer, "Précédent");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->isEnabled());
  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_EQ(viewer.Browser()->documentTitle(), previousTitle);
  // The selection in the contents has to follow the history too, not only clicks in the tree.
  EXPECT_EQ(contents->currentItem()->text(0), previousTitle);

  QToolButton* home = Button(viewer, "Accueil");
  ASSERT_NE(home, nullptr);
  QTest::mouseClick(home, Qt::LeftButton);
  EXPECT_EQ(viewer.Browser()->documentTitle(), "Présentation de Pellimo");
}

TEST_F(Help, EveryLinkAndPictureOfEveryPageIsInTheFile) {
  platform::ChmFile archive(kHelpFile);
  const std::vector<std::string> pages = HtmlPages(archive);
  // Without a minimum, an archive that lists no pages would let the loop below pass without
  // checking anything.
  ASSERT_GE(pages.size(), 7u);
  int links = 0;
  for (const std::string& page : pages) {
    // Links are relative to the page they stand on. A bare "#x" resolves to the page itself, so
    // the checks below cover it as well.
    const QUrl base = platform::HelpPageUrl(page);
    int linksHere = 0;
    for (const Reference& reference : ReferencesIn(archive.Read(page).value_or(""))) {
      const QUrl target = base.resolved(QUrl(reference.value));
      // An address with a scheme of its own keeps it when resolved, so a web or mail link shows up
      // here as a different scheme.
      ASSERT_EQ(target.scheme(), base.scheme()) << page << " links outside the help: " << reference.value.toStdString();
      const std::optional<std::string> bytes = archive.Read(platform::ArchivePath(target.path().toStdString()));
      EXPECT_TRUE(bytes.has_value()) << page << ": " << reference.value.toStdString() << " is not in the file";
      if (bytes && target.hasFragment()) {
        // Only an anchor written exactly as name="..." with double quotes is found; one given by
        // an id attribute would fail this check.
        EXPECT_NE(bytes->find("name=\"" + target.fragment().toStdString() + "\""), std::string::npos)
            << page << ": no anchor for " << reference.value.toStdString();
      }
      if (reference.attribute == "href") ++linksHere;
    }
    EXPECT_GT(linksHere, 0) << page << " leads nowhere";
    links += linksHere;
  }
  EXPECT_GT(links, 20);
}

// Each link is clicked where the page shows it, and leads to its page.
TEST_F(Help, AClickOnEachLinkShowsThePageItNames) {
  platform::HelpViewer& viewer = Shown(kHelpFile);
  QTextBrowser* browser = viewer.Browser();
  platform::ChmFile archive(kHelpFile);
  int clicked = 0;
  for (const std::string& page : HtmlPages(archive)) {
    browser->setSource(platform::HelpPageUrl(page));
    // The anchors are collected before the first click, since each click replaces the document
    // that the loop is walking through.
    std::vector<std::pair<int, QString>> anchors;  // middle of the link's text, its address
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
      for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextCharFormat format = fragment.fragment().charFormat();
        if (format.isAnchor() && !format.anchorHref().isEmpty()) {
          // The middle character is taken because the edges of a link's text lie next to text that
          // is not part of it. A link starting at position 40 with 10 characters is clicked at 45.
          anchors.emplace_back(fragment.fragment().position() + fragment.fragment().length() / 2, format.anchorHref());
        }
      }
    }
    EXPECT_FALSE(anchors.empty()) << page;
    for (const auto& [position, href] : anchors) {
      // The previous click has led away, so the page is loaded again. The positions still hold
      // because the same page gives the same text.
      browser->setSource(platform::HelpPageUrl(page));
      QTextCursor cursor(browser->document());
      cursor.setPosition(position);
      browser->setTextCursor(cursor);
      // Scrolling must come before the rectangle is read: cursorRect is in viewport coordinates
      // and changes with the scroll position.
      browser->ensureCursorVisible();
      const QPoint point = browser->cursorRect(cursor).center();
      // Makes sure that the point really lies on this link. Otherwise the click could follow a
      // neighbouring link, or none, and the checks below would blame the wrong thing.
      ASSERT_EQ(browser->anchorAt(point), href) << page;
      QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
      const QUrl target = platform::HelpPageUrl(page).resolved(QUrl(href));
      // Only the path is compared, so a link to an anchor is checked for reaching the right page,
      // not the right place on it.
      EXPECT_EQ(browser->source().path(), target.path()) << page << " -> " << href.toStdString();
      EXPECT_EQ(browser->documentTitle(), TitleOf(target.path().toStdString())) << page << " -> " << href.toStdString();
      ++clicked;
    }
  }
  EXPECT_GT(clicked, 20);
}

TEST_F(Help, ThePicturesAreTheWindowsOwn) {
  platform::HelpViewer& viewer = Shown(kHelpFile);
  // A freshly opened viewer stands at its start page, so the four pictures expected are those of
  // that page.
  QTextDocument* document = viewer.Browser()->document();
  std::set<QString> names;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextCharFormat format = fragment.fragment().charFormat();
      // A picture is a fragment of its own in a text document, and its format carries the address
      // from the page. The set keeps one name for a picture used twice.
      if (format.isImageFormat()) names.insert(format.toImageFormat().name());
    }
  }
  EXPECT_EQ(names, (std::set<QString>{"about.png", "close.png", "colour.png", "export.png"}));
  for (const QString& name : names) {
    const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(name));
    // The type is checked first because value<QImage>() on anything else, such as an invalid
    // variant, would just give a null image.
    ASSERT_EQ(resource.typeId(), QMetaType::QImage) << name.toStdString();
    const QImage picture = resource.value<QImage>();
    ASSERT_FALSE(picture.isNull()) << name.toStdString();
    // The help holds PNG copies of the program's bitmaps: about.png is compared with about.bmp.
    // PNG loses nothing, so every pixel can be required to match.
    const QString original = kResources + '/' + QString(name).replace(".png", ".bmp");
    EXPECT_TRUE(fixture::SamePixels(picture, QImage(original))) << name.toStdString();
  }
}

TEST_F(Help, APageMissingFromTheFileIsSaidSo) {
  platform::HelpViewer& viewer = Shown(kHelpFile);
  // The address is a valid help address, only the page is absent, so the viewer must show its own
  // message instead of an empty page.
  viewer.Browser()->setSource(platform::HelpPageUrl("/absente.html"));
  EXPECT_EQ(Page(viewer), "La page « /absente.html » est absente du fichier d'aide.");
}

// ------------------------------------------------------------ files that cannot be opened

TEST_F(Help, AFileThatCannotBeOpenedIsNamedInTheViewer) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string base = folder.path().toStdString();

  QFile real(QString::fromStdString(kHelpFile));
  ASSERT_TRUE(real.open(QIODevice::ReadOnly));
  const QByteArray bytes = real.readAll();
  // Returns the full path so that the files can be made right inside the list of cases. The
  // content is on disk when the caller gets the path, because the file object closes as the
  // function ends.
  auto write = [&](const std::string& name, const QByteArray& content) {
    QFile file(QString::fromStdString(base + "/" + name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return base + "/" + name;
  };
  // The default topic of "#SYSTEM" (stored uncompressed) names a page that is not there.
  QByteArray withoutStartPage = bytes;
  // A record as in the table test above: code 2, length 0x0B, then the ten letters of "index.html"
  // and a zero, 11 bytes in all, with 4 bytes of header before them.
  const QByteArray topic("\x02\x00\x0b\x00index.html\x00", 15);
  // Exactly one match shows that the bytes changed are the intended record. The replacement has
  // the same length, so nothing else in the file moves and only the start page goes wrong.
  ASSERT_EQ(withoutStartPage.count(topic), 1);
  withoutStartPage.replace(topic, QByteArray("\x02\x00\x0b\x00inde0.html\x00", 15));
  const std::string pipe = base + "/tube.chm";
  // Opening a named pipe for reading waits until something opens it for writing, and here nothing
  // does. The file type therefore has to be checked before opening, or the test would hang.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

  // The viewer showed the real help before, with a page to go back to.
  Shown(kHelpFile).Browser()->setSource(platform::HelpPageUrl("/export.html"));
  // The button is enabled at this point, so finding it disabled in the cases below proves that the
  // history was cleared and was not merely empty.
  ASSERT_TRUE(Button(*platform::OpenHelpViewer(), "Précédent")->isEnabled());

  const std::string cutShort = "le fichier est incomplet (" + std::to_string(bytes.size() / 2) + " octets sur " +
                               std::to_string(bytes.size()) + ")";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {base + "/absent/Pellimo.chm", "le fichier n'existe pas"},
      {write("texte.chm", "Ceci n'est pas une aide.\n"), "ce n'est pas un fichier d'aide compilé (CHM)"},
      {write("vide.chm", {}), "ce n'est pas un fichier d'aide compilé (CHM)"},
      {write("coupe.chm", bytes.left(bytes.size() / 2)), cutShort},
      {write("sans-accueil.chm", withoutStartPage),
       "le fichier est endommagé, sa page d'accueil « /inde0.html » est illisible"},
      {base, "c'est un dossier"},
      {pipe, "ce n'est pas un fichier ordinaire"},
  };
  for (const auto& [path, reason] : cases) {
    // The same window is used for case after case, so each failure must also wipe what the one
    // before it left: page, contents and buttons. The count of viewers at the end of the loop
    // checks that no second window was opened.
    platform::HelpViewer& viewer = Shown(path);
    EXPECT_EQ(Page(viewer).toStdString(), "Impossible d'ouvrir l'aide « " + path + " » : " + reason + ".");
    EXPECT_FALSE(viewer.IsOpen());
    EXPECT_EQ(viewer.Contents()->topLevelItemCount(), 0);
    for (const char* button : {"Précédent", "Suivant", "Accueil"}) EXPECT_FALSE(Button(viewer, button)->isEnabled());
    EXPECT_EQ(HelpViewers().size(), 1u);
  }
}

// The program in "/" names its help with a doubled slash; a help file that
// was missing opens once it is there, in the same viewer.
TEST_F(Help, AFileThatWasMissingOpensAtTheNextRequest) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The folder is passed with a slash at its end, so the name built from it contains "//", which
  // the system reads like a single one.
  const std::string helpFile = platform::HelpFileName(folder.path().toStdString() + "/");
  ASSERT_NE(helpFile.find("//Pellimo.chm"), std::string::npos);

  platform::HelpViewer& viewer = Shown(helpFile);
  EXPECT_EQ(Page(viewer).toStdString(), "Impossible d'ouvrir l'aide « " + helpFile + " » : le fichier n'existe pas.");
  ASSERT_TRUE(QFile::copy(QString::fromStdString(kHelpFile), QString::fromStdString(helpFile)));
  // Comparing addresses shows that the second request reused the window that was showing the
  // error.
  EXPECT_EQ(&Shown(helpFile), &viewer);
  EXPECT_EQ(viewer.Browser()->documentTitle(), "Présentation de Pellimo");
  // The start page is the single top-level entry; the other pages hang below it.
  EXPECT_EQ(viewer.Contents()->topLevelItemCount(), 1);
}

// ------------------------------------------------------------ F1

TEST(HelpKeys, KeystrokeTextsGiveTheirKeys) {
  using Keys = std::vector<platform::KeyStroke>;
  // A keystroke is a key code plus the text it types; function keys type nothing.
  EXPECT_EQ(platform::ParseKeys("{F1}"), (Keys{{Qt::Key_F1, ""}}));
  EXPECT_EQ(platform::ParseKeys("{f12}{F16}"), (Keys{{Qt::Key_F12, ""}, {Qt::Key_F16, ""}}));
  // Both letter cases share one key code and differ only in their text: "a" and "Z" give Key_A
  // with "a" and Key_Z with "Z". Enter types a carriage return.
  EXPECT_EQ(platform::ParseKeys("a Z7{Enter}"),
            (Keys{{Qt::Key_A, "a"}, {Qt::Key_Space, " "}, {Qt::Key_Z, "Z"}, {Qt::Key_7, "7"}, {Qt::Key_Return, "\r"}}));
  EXPECT_TRUE(platform::ParseKeys("").empty());

  // Each text refused, and the key that it names wrongly.
  const std::map<std::string, std::string> refused = {
      {"{F1", "{F1"}, {"{F17}", "{F17}"}, {"{F01}", "{F01}"}, {"{}", "{}"},
      {"x{F0}", "{F0}"}, {"été", "é"}, {"+", "+"},
  };
  // One wrong key refuses the whole text, even after a good one as in "x{F0}". The message must
  // quote the entire character "é", not just the first of its two UTF-8 bytes.
  for (const auto& [keys, key] : refused) {
    try {
      platform::ParseKeys(keys);
      ADD_FAILURE() << keys << " was taken";
    } catch (const platform::PlatformError& failure) {
      EXPECT_EQ(std::string(failure.what()),
                "Impossible d'envoyer les touches « " + keys + " » : « " + key + " » n'est pas une touche connue.");
    }
  }
}

// Counts the F1 presses and releases that reach a control.
class F1Counter : public QObject {
 public:
  int presses = 0;
  int releases = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) ++presses;
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) ++releases;
    // Returning false lets the event go on to the control, so counting changes nothing in how F1
    // travels.
    return false;
  }
};

// A window that opens the application's help on F1, as the program's window
// does; a text box inside it has the focus, and passes F1 on to the window.
class F1Window : public QWidget {
 public:
  F1Window() : field(new QLineEdit(this)) {
    resize(200, 80);
    // The counter is a member and is destroyed before the base class deletes the text box. That
    // order is harmless because Qt drops a filter object when it is destroyed.
    field->installEventFilter(&atField);
  }
  QLineEdit* field;
  F1Counter atField;
  int handled = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Other keys go to the base class, which ignores them and lets them pass on. F1 stops here,
    // since a key event counts as accepted unless it is ignored.
    if (event->key() != Qt::Key_F1) return QWidget::keyPressEvent(event);
    ++handled;
    platform::ShowHelp(platform::HelpFile());
  }
};

TEST_F(Help, SentF1IsHandledLaterFromTheQueueAndOpensOneViewer) {
  platform::SetHelpFile(kHelpFile);
  ASSERT_EQ(platform::HelpFile(), kHelpFile);
  F1Window window;
  window.show();
  window.activateWindow();
  // Sent keys go to the active window, so the test must not go on before this window has become
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.field->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), window.field);

  platform::SendKeys("{F1}");
  // SendKeys only queues the keys. Nothing may have reached the text box or opened a viewer until
  // the events are handled.
  EXPECT_EQ(platform::OpenHelpViewer(), nullptr);
  EXPECT_EQ(window.atField.presses, 0);
  HandlePendingEvents();
  EXPECT_EQ(window.atField.presses, 1);
  EXPECT_EQ(window.atField.releases, 1);
  // The text box saw one press and the window handled one, so F1 passed through the control and
  // was not handled twice.
  EXPECT_EQ(window.handled, 1);
  platform::HelpViewer* viewer = platform::OpenHelpViewer();
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
  EXPECT_EQ(viewer->Browser()->documentTitle(), "Présentation de Pellimo");

  // F1 again from the program's window: the same viewer comes to the front.
  viewer->Browser()->setSource(platform::HelpPageUrl("/export.html"));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  platform::SendKeys("{F1}");
  HandlePendingEvents();
  EXPECT_EQ(window.atField.presses, 2);
  EXPECT_EQ(window.atField.releases, 2);
  EXPECT_EQ(window.handled, 2);
  EXPECT_EQ(HelpViewers(), std::vector<platform::HelpViewer*>{viewer});
  EXPECT_TRUE(QTest::qWaitForWindowActive(viewer));
  // The viewer was moved to another page before the second F1. That page is still on show, so a
  // repeated request for the same file brings the window forward without going back to the start
  // page.
  EXPECT_EQ(viewer->Browser()->documentTitle(), "Récupérer les vues");
  // The help file's name is shared by the whole program, so it is cleared for the tests that
  // follow.
  platform::SetHelpFile("");
}

TEST_F(Help, ClosingTheViewerLeavesTheProgramRunning) {
  platform::HelpViewer& viewer = Shown(kHelpFile);
  int lastWindowClosed = 0;
  const QMetaObject::Connection counting =
      QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [&] { ++lastWindowClosed; });
  bool stillRunning = false;
  // Closes from inside the running event loop, which is where Qt would decide to quit after the
  // last window. With the viewer as context, the call is dropped if the viewer is gone first.
  QTimer::singleShot(0, &viewer, [&viewer] { viewer.close(); });
  QTimer::singleShot(300, [&] {
    stillRunning = true;
    // The code 7 tells this exit from a normal quit, which returns 0. If closing the viewer ended
    // the loop, exec() would return before the 300 ms are over and stillRunning would stay false.
    QCoreApplication::exit(7);
  });
  EXPECT_EQ(QApplication::exec(), 7);
  EXPECT_TRUE(stillRunning);
  // The viewer is the only window this test shows, yet closing it must not be reported as the last
  // window closing.
  EXPECT_EQ(lastWindowClosed, 0);
  HandlePendingEvents();
  EXPECT_EQ(platform::OpenHelpViewer(), nullptr);
  // The connected function refers to a local counter while the application object outlives the
  // test, so the connection has to be cut before the counter goes.
  QObject::disconnect(counting);
}

}  // namespace
