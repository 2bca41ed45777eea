// The settings store: the file each application name gets, the values it
// keeps as given, and what it does with a file that cannot be written, that
// is damaged, or that two programs write at the same time.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Errors.h"
#include "Folders.h"
#include "GifFixture.h"
#include "PrivateMounts.h"
#include "Settings.h"

namespace {

using fixture::Join;
using namespace std::string_literals;

// Path of the helper program, set by the build, that the test with two programs starts twice.
const std::string kProbe = PELLIMO_PROBE;

// Every entry under `folder` by its path below it: a file's bytes, or "(folder)".
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  // The map sorts by path, so two snapshots compare equal whatever order the folder is read in.
  std::map<std::string, std::string> entries;
  const QDir root(QString::fromStdString(folder));
  // Hidden and system entries are included so that a leftover temporary or lock file counts as a
  // change.
  QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    entries[root.relativeFilePath(path).toStdString()] =
        it.fileInfo().isDir() ? "(folder)" : fixture::ReadFile(path.toStdString());
  }
  return entries;
}

// A configuration folder of the test's own.
class Store : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    config_ = Join(root_.path().toStdString(), "config");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(config_)));
    ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  // Runs before root_ is destroyed and deletes its folder: the mount has to be gone and the folder
  // writable again by then, or the files in it could not be removed. Detaching works even if
  // something still uses the mount.
  void TearDown() override {
    if (mounted_) ::umount2(Join(config_, "Pellimo").c_str(), MNT_DETACH);
    ::chmod(Join(config_, "Pellimo").c_str(), 0755);
  }

  std::string Folder() const { return Join(config_, "Pellimo"); }
  std::string File(const std::string& appName = "pellimo") const { return Join(Folder(), appName + ".ini"); }
  void Write(const std::string& bytes) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder())));
    fixture::WriteFile(File(), bytes);
  }

  // Makes the program's folder read-only for the program: a read-only tmpfs
  // as root, to whom permission bits do not apply, else the bits.
  void MakeFolderReadOnly(const std::string& bytes) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder())));
    if (::geteuid() == 0) {
      // Skipping returns from this helper alone, so the test body has to check IsSkipped before it
      // goes on.
      if (!fixture::CanMount()) GTEST_SKIP() << "needs a mount of its own";
      ASSERT_EQ(::mount("tmpfs", Folder().c_str(), "tmpfs", 0, "size=1m"), 0);
      // Set directly after the mount succeeds, so TearDown unmounts it even if a later step fails.
      mounted_ = true;
      Write(bytes);
      // The file has to be written while the mount is still writable; remounting changes the flags
      // and keeps the contents.
      ASSERT_EQ(::mount("tmpfs", Folder().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    } else {
      Write(bytes);
      // Without write permission on the folder, entries in it can't be created, renamed or
      // deleted.
      ASSERT_EQ(::chmod(Folder().c_str(), 0555), 0);
    }
  }

  QTemporaryDir root_;
  std::string config_;
  bool mounted_ = false;
};

TEST_F(Store, KeepsEachValueAsGivenInTheFileOfItsApplicationName) {
  // Most of these mean something in an ini file, such as quotes, separators, comment signs and
  // section brackets, or are easily trimmed, such as blanks at either end. The last one tests
  // length.
  const std::vector<std::string> values = {
      "/home/léa/mes gifs",
      " a blank first",
      "a blank last ",
      "/a,b",
      "a;b",
      "say \"x\"",
      "back\\slash",
      "key=value",
      "[Data]",
      "#not a comment",
      std::string(100000, 'x'),
  };
  // All values are saved before the first is read, so a save that spoils an earlier key is
  // noticed.
  for (std::size_t index = 0; index < values.size(); ++index) {
    platform::SaveSetting("pellimo", "Data", "K" + std::to_string(index), values[index]);
  }
  for (std::size_t index = 0; index < values.size(); ++index) {
    EXPECT_EQ(platform::GetSetting("pellimo", "Data", "K" + std::to_string(index), "default"), values[index]);
  }
  EXPECT_EQ(platform::SettingsFile("pellimo"), File());
  // A missing key, a missing section and another application's name each give the default.
  EXPECT_EQ(platform::GetSetting("pellimo", "Data", "DIR", "default"), "default");
  EXPECT_EQ(platform::GetSetting("pellimo", "Other", "K0", "default"), "default");
  EXPECT_EQ(platform::GetSetting("gifcut", "Data", "K0", "default"), "default");

  platform::SaveSetting("gifcut", "Data", "DIR", "/tmp/a b");
  platform::SaveSetting("gifcut", "Data", "DR", "/ [ext4]");
  // The exact bytes show that blanks and brackets are written without quotes or escapes and that
  // the second save adds to the existing section.
  EXPECT_EQ(fixture::ReadFile(File("gifcut")), "[Data]\nDIR=/tmp/a b\nDR=/ [ext4]\n");
}

// A key with nothing after the equals sign can't be told from a missing key: both give the
// caller's default.
TEST_F(Store, ReadsAnEmptyValueAsNone) {
  Write("[Data]\nDIR=\n");
  EXPECT_EQ(platform::GetSetting("pellimo", "Data", "DIR", "default"), "default");
}

TEST_F(Store, LivesInTheHomeFoldersConfigurationFolderWithoutXdgConfigHome) {
  // This folder isn't created here, so the save below has to make the whole path itself.
  const std::string home = Join(root_.path().toStdString(), "home");
  const char* const oldHome = std::getenv("HOME");
  // Copied before HOME is changed, because setenv may invalidate the pointer that getenv returned.
  const std::string savedHome = oldHome == nullptr ? "" : oldHome;
  ::setenv("HOME", home.c_str(), 1);
  // An empty or relative XDG_CONFIG_HOME counts as unset. The variable is then removed altogether
  // for the save, and SetUp sets it again for the next test.
  for (const char* configHome : {"", "relative/config"}) {
    ::setenv("XDG_CONFIG_HOME", configHome, 1);
    EXPECT_EQ(platform::SettingsFile("pellimo"), home + "/.config/Pellimo/pellimo.ini") << configHome;
  }
  ::unsetenv("XDG_CONFIG_HOME");
  platform::SaveSetting("pellimo", "Data", "DIR", "/x");
  EXPECT_EQ(fixture::ReadFile(home + "/.config/Pellimo/pellimo.ini"), "[Data]\nDIR=/x\n");
  ::setenv("HOME", savedHome.c_str(), 1);
}

// A store that cannot be written: the save fails with a message naming the
// file and why, and nothing in the configuration folder changes.
struct Refusal {
  const char* name;
  // Runs after SetUp, so the configuration folder already exists when a case changes it.
  std::function<void(Store&)> arrange;
  // The end of the expected message, without its full stop.
  std::string cause;
};
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

// Store is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Refusals : public Store, public testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, FailWithAMessageAndChangeNothing) {
  GetParam().arrange(*this);
  // A skip or failed assertion inside arrange ends arrange alone; going on would test a store that
  // was not set up.
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string top = root_.path().toStdString();
  // Taken from the temporary root, above the configuration folder, so files left beside it are
  // noticed too.
  const auto before = Snapshot(top);

  try {
    platform::SaveSetting("pellimo", "Data", "DIR", "/new");
    ADD_FAILURE() << "the save did not fail";
  } catch (const platform::PlatformError& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "Impossible d'enregistrer le réglage « DIR » dans « " + File() + " » : " + GetParam().cause + ".");
  }
  EXPECT_EQ(Snapshot(top), before);
}

// The first cause follows the same user check as MakeFolderReadOnly: root meets a read-only file
// system, other users a refused permission.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    testing::Values(Refusal{"read_only_folder", [](Store& store) { store.MakeFolderReadOnly("[Data]\nDIR=/old\n"); },
                            ::geteuid() == 0 ? "le support est en lecture seule" : "accès refusé"},
                    Refusal{"file_where_the_folder_goes",
                            [](Store& store) { fixture::WriteFile(store.Folder(), "not a folder"); },
                            "un élément du chemin n'est pas un dossier"},
                    Refusal{"file_where_the_configuration_folder_goes",
                            [](Store& store) {
                              // SetUp made this folder, and a file can't take its name until it is
                              // gone.
                              ASSERT_TRUE(QDir(QString::fromStdString(store.config_)).removeRecursively());
                              fixture::WriteFile(store.config_, "not a folder");
                            },
                            "un élément du chemin n'est pas un dossier"},
                    Refusal{"folder_where_the_file_goes",
                            [](Store& store) { ASSERT_TRUE(QDir().mkpath(QString::fromStdString(store.File()))); },
                            "le fichier n'a pas pu être écrit"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A damaged file reads as no value at all, even where a line of it would
// read well; it is kept aside and the next save begins a new file.
class Damaged : public Store, public testing::WithParamInterface<std::string> {};

TEST_P(Damaged, ReadsAsAFirstRunAndIsSetAsideByTheNextSave) {
  Write(GetParam());
  // The first three contents do hold a line DIR=/x, so getting the default shows that the whole
  // file is rejected, not just its bad part.
  EXPECT_EQ(platform::GetSetting("pellimo", "Data", "DIR", "default"), "default");

  // Saves a different key, so that a DIR carried over from the damaged file would show in the new
  // one.
  platform::SaveSetting("pellimo", "Data", "DR", "/ [ext4]");

  EXPECT_EQ(fixture::ReadFile(File()), "[Data]\nDR=/ [ext4]\n");
  EXPECT_EQ(fixture::ReadFile(File() + ".damaged"), GetParam());
  EXPECT_EQ(platform::GetSetting("pellimo", "Data", "DR", "default"), "/ [ext4]");
}

std::string DamageName(const testing::TestParamInfo<std::string>& info) {
  // Matched by position with the values in the instantiation below, so both lists need the same
  // order and length.
  const char* const names[] = {"unclosed_section", "nul_bytes", "last_line_continued", "picture_bytes"};
  return names[info.index];
}

// The s suffix keeps the zero bytes: the second value is 17 bytes long, while a plain literal
// turned into a string would stop at the first zero, after 14.
INSTANTIATE_TEST_SUITE_P(Contents, Damaged,
                         testing::Values("[Data\nDIR=/x\n"s, "[Data]\nDIR=/x\n\0\0\0"s, "[Data]\nDIR=/x\n\\"s,
                                         "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s),
                         DamageName);

// Two programs saving at once, each its own key two hundred times: the file
// ends whole, with the last value of each, and nothing else in the folder.
TEST_F(Store, TwoProgramsSavingAtOnceLoseNeithersValues) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config_));
  QProcess first, second;
  for (QProcess* process : {&first, &second}) process->setProcessEnvironment(environment);
  // Both programs are started before either is waited for, so that their saves can overlap.
  first.start(QString::fromStdString(kProbe), {"save", "pellimo", "DIR", "/first/", "200"});
  second.start(QString::fromStdString(kProbe), {"save", "pellimo", "DR", "/second/", "200"});
  for (QProcess* process : {&first, &second}) {
    ASSERT_TRUE(process->waitForFinished(60000));
    EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
  }
  // Two hundred saves count from 0, so the last value ends in 199. DIR is expected before DR
  // whichever program saves first.
  EXPECT_EQ(fixture::ReadFile(File()), "[Data]\nDIR=/first/199\nDR=/second/199\n");
  // Temporary, lock or set-aside files must not remain; a .damaged file here would mean that one
  // program had read a half-written store.
  EXPECT_EQ(fixture::FileNames(Folder()), std::vector<std::string>{"pellimo.ini"});
}

}  // namespace
