// Start-up and the source lists, through the program as it starts: each case
// places the probe (Pellimo started as its main starts it) in a program
// folder of its own, under the name the case gives it, with a configuration
// folder of its own holding what an earlier run stored, starts it from a
// start folder, lets it do what the user does, and then checks the lists'
// paths and drive, the file list, the current folder and the settings file's
// bytes. Another drive is a tmpfs mounted in a mount namespace of the test's
// own, when it runs as root; cases that need one are skipped otherwise.
#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Folders.h"
#include "Gif.h"
#include "GifFixture.h"
#include "OutputNames.h"
#include "PrivateMounts.h"

namespace {

using fixture::FileNames;
using fixture::Join;
using namespace std::string_literals;

const std::string kProbe = PELLIMO_PROBE;

std::string SmallGif(int seed) {
  fixture::GifSpec spec{4, 3, fixture::TestPalette(4, seed), {}};
  spec.frames.push_back(fixture::PatternFrame(0, 0, 4, 3, seed, 4));
  spec.frames.push_back(fixture::PatternFrame(0, 0, 4, 3, seed + 1, 4));
  return fixture::EncodeGif(spec);
}

// `text` with every "{name}" replaced by its value.
std::string Expand(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& [name, value] : values) {
    const std::string mark = "{" + name + "}";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

// The mount point of a drive text: what stands before its bracketed part.
std::string MountPointOf(const std::string& driveText) { return driveText.substr(0, driveText.rfind(" [")); }

std::string FileOrNone(const std::string& path) {
  return QFileInfo::exists(QString::fromStdString(path)) ? fixture::ReadFile(path) : "(none)";
}

// What the probe printed when the program ended.
struct Outcome {
  int exitCode = -1;
  std::map<std::string, std::string> report;
  std::vector<std::string> messages;
  std::string errors;
};

// The scene of one start. Folders: the program's, with a subfolder, the
// start folder, a folder holding nothing of the program's, and the second
// drive, mounted when the test may mount.
class Scene : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    values_["root"] = root_.path().toStdString();
    for (const char* folder : {"program/sub", "start", "elsewhere", "config", "runtime", "drive2"}) {
      ASSERT_TRUE(QDir(root_.path()).mkpath(folder));
    }
    drive2_ = Join(values_["root"], "drive2");
    secondDrive_ = fixture::CanMount() && ::mount("tmpfs", drive2_.c_str(), "tmpfs", 0, "size=64m") == 0;
    values_["drive2"] = drive2_;
    // A drive that refuses listing: a file mounted where a folder would stand.
    if (secondDrive_) {
      const std::string card = Join(values_["root"], "card");
      fixture::WriteFile(Join(drive2_, "card.img"), "");
      fixture::WriteFile(card, "");
      if (::mount(Join(drive2_, "card.img").c_str(), card.c_str(), nullptr, MS_BIND, nullptr) == 0) {
        mounts_.push_back(card);
      }
    }
    values_["start"] = Join(values_["root"], "start");
    ::chmod(Join(values_["root"], "runtime").c_str(), 0700);
  }

  void TearDown() override {
    ::chmod(SettingsFolder().c_str(), 0755);
    for (auto mount = mounts_.rbegin(); mount != mounts_.rend(); ++mount) ::umount2(mount->c_str(), MNT_DETACH);
    if (secondDrive_) ::umount2(drive2_.c_str(), MNT_DETACH);
  }

  std::string Value(const std::string& name) const { return values_.at(name); }
  std::string Expanded(const std::string& text) const { return Expand(text, values_); }
  std::string SettingsFile(const std::string& name) const { return Join(SettingsFolder(), name + ".ini"); }

  // The program in `folder`, named `name`, with a GIF beside it and one in its subfolder.
  void PlaceProgram(const std::string& folder, const std::string& name) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Join(folder, "sub"))));
    program_ = Join(folder, name);
    std::error_code failed;
    std::filesystem::create_hard_link(kProbe, program_, failed);
    if (failed) {
      ASSERT_TRUE(std::filesystem::copy_file(kProbe, program_)) << program_;
    }
    fixture::WriteFile(Join(folder, "prog.gif"), SmallGif(1));
    fixture::WriteFile(Join(folder, "sub/sub.gif"), SmallGif(2));
    values_["program"] = folder;
  }

  std::string SettingsFolder() const { return Join(Join(values_.at("root"), "config"), "Pellimo"); }

  // Read-only for the program: a tmpfs of its own made read-only as root, to
  // whom permission bits do not apply, else the bits.
  void MountSettingsFolder() {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(SettingsFolder())));
    if (::geteuid() != 0) return;
    if (!fixture::CanMount()) GTEST_SKIP() << "needs a mount of its own";
    ASSERT_EQ(::mount("tmpfs", SettingsFolder().c_str(), "tmpfs", 0, "size=1m"), 0);
    mounts_.push_back(SettingsFolder());
  }
  void MakeSettingsFolderReadOnly() {
    if (::geteuid() != 0) {
      ASSERT_EQ(::chmod(SettingsFolder().c_str(), 0555), 0);
      return;
    }
    ASSERT_EQ(::mount("tmpfs", SettingsFolder().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
  }

  void Store(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(SettingsFolder())));
    fixture::WriteFile(SettingsFile(name), bytes);
  }

  Outcome StartProgram(const std::string& startFolder, const QStringList& actions) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(Join(Value("root"), "config")));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(Join(Value("root"), "runtime")));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(startFolder));
    process.start(QString::fromStdString(program_), QStringList{"start"} + actions);
    Outcome run;
    if (!process.waitForFinished(60000)) {
      process.kill();
      process.waitForFinished();
      run.errors = "the program did not end";
      return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = process.readAllStandardError().toStdString();
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
      if (!line.startsWith("report: ")) continue;
      const QByteArray entry = line.mid(8);
      const qsizetype equals = entry.indexOf('=');
      const std::string key = entry.left(equals).toStdString(), value = entry.mid(equals + 1).toStdString();
      if (key == "message") {
        run.messages.push_back(value);
      } else {
        run.report[key] = value;
      }
    }
    return run;
  }

  QTemporaryDir root_;
  std::map<std::string, std::string> values_;
  std::string drive2_;
  bool secondDrive_ = false;
  std::vector<std::string> mounts_;  // undone after the case, before the second drive
  std::string program_;
};

// ---------------------------------------------------------------------------
// Starts and the user's first moves. Texts hold "{program}", "{start}",
// "{root}" and "{drive2}" for the folders of the scene.

struct StartCase {
  const char* name;
  bool secondDrive = false;                        // needs the second drive
  const char* programFolder = "{root}/program";    // where the program stands
  const char* executable = "pellimo";              // its file name
  const char* startFolder = "{start}";             // the folder it is started from
  std::map<std::string, std::string> stored = {};  // settings files before the start, by application name
  bool readOnlyStore = false;                      // the settings' folder cannot be written
  std::vector<const char*> actions = {};           // what the user does, in the probe's words
  // Afterwards:
  const char* folder = "{program}";               // the folder list's and the file list's folder
  std::vector<std::string> files = {"prog.gif"};  // the file list's files
  const char* drive = "/";                        // the drive list's mount point
  const char* currentFolder = "{program}";        // the process's working folder
  // The settings files' bytes, by application name or by file name; "(none)": no such file.
  std::map<std::string, std::string> settings = {};
};

void PrintTo(const StartCase& start, std::ostream* out) { *out << start.name; }

const std::string kLongName(5000, 'a');
const std::string kDamaged = "[Data\nDIR={root}/elsewhere\n\xff\xfe\0\x01"s;
const std::string kUsbStick = "[Data]\nDIR={root}/usb/photos\nDR={root}/usb [CLE]\n";

// clang-format off
const StartCase kStarts[] = {
    {.name = "first_run_from_another_folder",
     .settings = {{"pellimo", "[Data]\nDIR={program}\n"}}},
    {.name = "first_run_from_the_programs_folder", .startFolder = "{program}",
     .settings = {{"pellimo", "(none)"}}},
    {.name = "first_run_of_a_program_on_another_drive", .secondDrive = true, .programFolder = "{drive2}/program",
     .drive = "{drive2}", .currentFolder = "{start}",
     .settings = {{"pellimo", "[Data]\nDIR={program}\nDR={drive2} [tmpfs]\n"}}},
    {.name = "stored_folder_gone_on_the_start_drive", .stored = {{"pellimo", "[Data]\nDIR={root}/gone\nDR=/ [disque]\n"}},
     .folder = "{start}", .files = {}, .currentFolder = "{start}",
     .settings = {{"pellimo", "[Data]\nDIR={root}/gone\nDR=/ [disque]\n"}}},
    {.name = "stored_folder_gone_on_another_drive", .secondDrive = true,
     .stored = {{"pellimo", "[Data]\nDIR={drive2}/gone\nDR={drive2} [tmpfs]\n"}},
     .folder = "{drive2}", .files = {"drive2.gif"}, .drive = "{drive2}", .currentFolder = "{start}",
     .settings = {{"pellimo", "[Data]\nDIR={drive2}\nDR={drive2} [tmpfs]\n"}}},
    {.name = "stored_drive_missing", .stored = {{"pellimo", kUsbStick}},
     .folder = "{start}", .files = {}, .currentFolder = "{start}", .settings = {{"pellimo", kUsbStick}}},
    {.name = "stored_drive_missing_started_from_another_drive", .secondDrive = true, .startFolder = "{drive2}/inner",
     .stored = {{"pellimo", kUsbStick}},
     .folder = "{drive2}/inner", .files = {}, .drive = "{drive2}", .currentFolder = "{drive2}/inner",
     .settings = {{"pellimo", kUsbStick}}},
    {.name = "stored_folder_names_a_file", .stored = {{"pellimo", "[Data]\nDIR={program}/prog.gif\n"}},
     .folder = "{start}", .files = {}, .currentFolder = "{start}",
     .settings = {{"pellimo", "[Data]\nDIR={program}/prog.gif\n"}}},
    {.name = "stored_folder_too_long", .stored = {{"pellimo", "[Data]\nDIR={root}/" + kLongName + "\n"}},
     .folder = "{start}", .files = {}, .currentFolder = "{start}",
     .settings = {{"pellimo", "[Data]\nDIR={root}/" + kLongName + "\n"}}},
    {.name = "stored_values_empty", .stored = {{"pellimo", "[Data]\nDIR=\nDR=\n"}},
     .settings = {{"pellimo", "[Data]\nDIR={program}\nDR=\n"}}},
    {.name = "damaged_settings_file", .stored = {{"pellimo", kDamaged}},
     .settings = {{"pellimo", "[Data]\nDIR={program}\n"}, {"pellimo.ini.damaged", kDamaged}}},
    {.name = "executable_under_another_name", .executable = "gifcut",
     .stored = {{"pellimo", "[Data]\nDIR={root}/elsewhere\n"}},
     .settings = {{"pellimo", "[Data]\nDIR={root}/elsewhere\n"}, {"gifcut", "[Data]\nDIR={program}\n"}}},
    {.name = "store_that_cannot_be_written", .stored = {{"pellimo", "[Data]\nDIR={root}/elsewhere\n"}},
     .readOnlyStore = true, .actions = {"open={root}/elsewhere/inner"},
     .folder = "{root}/elsewhere/inner", .files = {}, .currentFolder = "{root}/elsewhere/inner",
     .settings = {{"pellimo", "[Data]\nDIR={root}/elsewhere\n"}}},
    {.name = "user_opens_a_folder", .startFolder = "{program}", .actions = {"open={program}/sub"},
     .folder = "{program}/sub", .files = {"sub.gif"}, .currentFolder = "{program}/sub",
     .settings = {{"pellimo", "[Data]\nDIR={program}/sub\n"}}},
    {.name = "user_opens_the_parent_folder", .actions = {"open={root}"},
     .folder = "{root}", .files = {}, .currentFolder = "{root}",
     .settings = {{"pellimo", "[Data]\nDIR={root}\n"}}},
    {.name = "user_picks_another_drive", .secondDrive = true, .startFolder = "{program}", .actions = {"pick={drive2}"},
     .folder = "{drive2}", .files = {"drive2.gif"}, .drive = "{drive2}",
     .settings = {{"pellimo", "[Data]\nDIR={drive2}\nDR={drive2} [tmpfs]\n"}}},
    // Back on the first drive, the folder list returns to that drive's current folder.
    {.name = "user_picks_another_drive_and_back", .secondDrive = true, .startFolder = "{program}",
     .actions = {"pick={drive2}", "open={drive2}/inner", "pick=/"},
     .settings = {{"pellimo", "[Data]\nDIR={program}\nDR={drvSource}\n"}}},
    {.name = "user_picks_a_drive_that_cannot_be_read", .secondDrive = true, .startFolder = "{program}",
     .actions = {"pick={root}/card"}, .drive = "{root}/card",
     .settings = {{"pellimo", "[Data]\nDR={drvSource}\n"}}},
};
// clang-format on

class Starts : public Scene, public testing::WithParamInterface<StartCase> {};

TEST_P(Starts, ShowTheRememberedFolderAndDriveAndRememberTheUsersChoice) {
  const StartCase& start = GetParam();
  if (start.secondDrive && !secondDrive_) GTEST_SKIP() << "needs a second drive of its own, as root";
  if (secondDrive_) {
    fixture::WriteFile(Join(drive2_, "drive2.gif"), SmallGif(3));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Join(drive2_, "inner"))));
  }
  const std::string programFolder = Expanded(start.programFolder);
  PlaceProgram(programFolder, start.executable);
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Join(Value("root"), "elsewhere/inner"))));
  if (start.readOnlyStore) MountSettingsFolder();
  if (IsSkipped() || HasFatalFailure()) return;
  for (const auto& [name, bytes] : start.stored) Store(name, Expanded(bytes));
  if (start.readOnlyStore) MakeSettingsFolderReadOnly();
  QStringList actions;
  for (const char* action : start.actions) actions << QString::fromStdString(Expanded(action));

  const Outcome run = StartProgram(Expanded(start.startFolder), actions);

  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.report.at("dirSource"), Expanded(start.folder));
  EXPECT_EQ(run.report.at("filSource"), Expanded(start.folder));
  std::string files;
  for (const std::string& name : start.files) files += (files.empty() ? "" : "|") + name;
  EXPECT_EQ(run.report.at("files"), files);
  EXPECT_EQ(MountPointOf(run.report.at("drvSource")), Expanded(start.drive)) << run.report.at("drvSource");
  EXPECT_EQ(run.report.at("cwd"), Expanded(start.currentFolder));
  EXPECT_EQ(run.report.at("dirDest"), programFolder);
  EXPECT_EQ(run.report.at("help"), programFolder + "/Pellimo.chm");
  EXPECT_EQ(run.messages, std::vector<std::string>{});
  values_["drvSource"] = run.report.at("drvSource");  // "DR" holds what the drive list shows
  for (const auto& [name, bytes] : start.settings) {
    const std::string file = name.find('.') == std::string::npos ? SettingsFile(name) : Join(SettingsFolder(), name);
    EXPECT_EQ(FileOrNone(file), Expanded(bytes)) << file;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Starts, testing::ValuesIn(kStarts),
                         [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Shutdown

// The user closes Pellimo while it writes the fifth bitmap of twelve, during
// the preview: it ends at once, the four bitmaps already written stay whole,
// no composite is written, the folder is not opened and the scratch folder is
// gone.
TEST_F(Scene, ACloseDuringAnExportEndsAtOnceAndKeepsTheBitmapsWritten) {
  PlaceProgram(Join(Value("root"), "program"), "pellimo");
  fixture::GifSpec spec{8, 8, fixture::TestPalette(16, 5), {}};
  for (int k = 0; k < 12; ++k) spec.frames.push_back(fixture::PatternFrame(0, 0, 8, 8, k, 16));
  fixture::WriteFile(Join(Value("program"), "anim.gif"), fixture::EncodeGif(spec));

  const Outcome run = StartProgram(Value("program"), {"export-close=anim.gif:4"});

  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string output = Join(Value("program"), "anim");
  EXPECT_EQ(FileNames(output), (std::vector<std::string>{fixture::kAnimFrames.at(0), fixture::kAnimFrames.at(1),
                                                         fixture::kAnimFrames.at(2), fixture::kAnimFrames.at(3)}));
  for (const std::string& name : FileNames(output)) {
    EXPECT_TRUE(fixture::IsCompleteBitmap(fixture::ReadFile(Join(output, name)))) << name;
  }
  EXPECT_EQ(run.report.at("shell"), "0");
  EXPECT_EQ(run.messages, std::vector<std::string>{});
  EXPECT_EQ(
      QDir(QString::fromStdString(Join(Value("root"), "runtime"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
      QStringList{});
}

// ---------------------------------------------------------------------------
// Cursors

// The about panel's eight clickable labels and images point with the
// program's icon, its middle as the hot spot; nothing else has a cursor of
// its own.
TEST(Cursors, TheAboutPanelsLinksTakeTheProgramsIconAfterStartUp) {
  Gif window;
  window.Form_Load();
  const QImage icon = QImage(":/pictures/pellimo.ico").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(icon.size(), QSize(32, 32));
  for (const char* name : {"Label7", "Label8", "Label9", "Label10", "Label11", "Image6", "Image7", "Image8"}) {
    const QCursor cursor = window.ControlNamed(name)->cursor();
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << name;
    EXPECT_EQ(cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), icon) << name;
    EXPECT_EQ(cursor.hotSpot(), QPoint(16, 16)) << name;
  }
  for (const char* name : {"Label12", "Label6", "Image2", "Image3", "Ferme", "Frame4", "dirSource", "filSource"}) {
    EXPECT_EQ(window.ControlNamed(name)->cursor().shape(), Qt::ArrowCursor) << name;
  }
}

}  // namespace
