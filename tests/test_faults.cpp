// Faults around an export, run through the real window: a read-only
// destination, a plain file where the output folder goes, a full disk, the
// GIF deleted or replaced between the measure walk and the export walk, no
// place for the scratch file. Each gives one clear message naming the file;
// every file already in the destination stays as it was or is replaced by a
// whole bitmap; no half-written bitmap is left; the window goes on working.
// Faults that need a mount run in a mount namespace of the test's own when it
// runs as root, and are skipped otherwise.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Application.h"
#include "BitmapFile.h"
#include "ByteRules.h"
#include "DrivenWindow.h"
#include "Errors.h"
#include "FileServices.h"
#include "Folders.h"
#include "GifFixture.h"
#include "OutputNames.h"
#include "Picture.h"
#include "PrivateMounts.h"
#include "QtTestMain.h"

namespace {

using fixture::CanMount;
using fixture::FileNames;
using fixture::Join;

bool MountTmpfs(const std::string& folder, const std::string& options) {
  return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}
bool Remount(const std::string& folder, bool readOnly) {
  return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
}

// ---------------------------------------------------------------------------
// Files

// Every file under `folder`, by its path below it, with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  const QDir root(QString::fromStdString(folder));
  QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[root.relativeFilePath(path).toStdString()] = fixture::ReadFile(path.toStdString());
  }
  return files;
}

// A GIF of `count` frames of side × side pixels; `seed` varies the pixels.
std::string Animation(int count, int side, int seed) {
  fixture::GifSpec spec{side, side, fixture::TestPalette(16, seed), {}};
  for (int k = 0; k < count; ++k) spec.frames.push_back(fixture::PatternFrame(0, 0, side, side, seed * 100 + k, 16));
  return fixture::EncodeGif(spec);
}

// ---------------------------------------------------------------------------
// The window, driven as the bench's command-line exporter drives it.

class Window : public fixture::DrivenWindow {
 public:
  // The export succeeded: no message, and the request to open its folder.
  void ExpectExported(const std::string& outputFolder) {
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(ShellRequestFiles(), std::vector<std::string>{outputFolder});
    failures.clear();
    shellRequests.clear();
  }
};

// ---------------------------------------------------------------------------
// The scene: the GIF's folder, the destination, folders for reference and
// later exports, and the folder the program starts in; that one and the
// GIF's hold a tmp.gif of the user's.

struct Paths {
  std::string source, dest, reference, other, gif, output;
  bool destinationMounted = false;
};

const std::string& UserGif() {
  static const std::string bytes = Animation(1, 3, 7);
  return bytes;
}

std::string ReadOnlyCause() { return ::geteuid() == 0 ? "lecture seule" : "accès refusé"; }

// Read-only for the program: a read-only remount when the destination is a
// tmpfs of its own (root, to whom permission bits do not apply), else the
// permission bits.
void MakeReadOnly(const Paths& paths) {
  if (paths.destinationMounted) {
    ASSERT_TRUE(Remount(paths.dest, true));
    return;
  }
  ASSERT_EQ(::chmod(paths.dest.c_str(), 0555), 0);
  if (QDir(QString::fromStdString(paths.output)).exists()) {
    ASSERT_EQ(::chmod(paths.output.c_str(), 0555), 0);
  }
}

class Scene : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    const std::string root = root_.path().toStdString();
    for (const char* folder : {"source", "dest", "reference", "other", "start"}) QDir(root_.path()).mkpath(folder);
    paths_.source = Join(root, "source");
    paths_.dest = Join(root, "dest");
    paths_.reference = Join(root, "reference");
    paths_.other = Join(root, "other");
    paths_.gif = Join(paths_.source, "anim.gif");
    paths_.output = Join(paths_.dest, "anim");
    const std::string start = Join(root, "start");
    ASSERT_EQ(::chdir(start.c_str()), 0);
    userFiles_ = {Join(start, "tmp.gif"), Join(paths_.source, "tmp.gif")};
    for (const std::string& path : userFiles_) fixture::WriteFile(path, UserGif());
    fixture::WriteFile(Join(paths_.source, "other.gif"), Animation(2, 5, 9));
  }

  void TearDown() override {
    if (paths_.destinationMounted) ::umount2(paths_.dest.c_str(), MNT_DETACH);
    ::chmod(paths_.dest.c_str(), 0755);
    ::chmod(paths_.output.c_str(), 0755);
    for (const std::string& path : userFiles_) EXPECT_EQ(fixture::ReadFile(path), UserGif()) << path << " was touched";
  }

  bool MountDestination(const char* options) {
    paths_.destinationMounted = CanMount() && MountTmpfs(paths_.dest, options);
    return paths_.destinationMounted;
  }

  // The window goes on: another GIF exports in full.
  void ExpectAnotherExportWorks(Window& window) {
    window.failures.clear();
    window.shellRequests.clear();
    window.Export(Join(paths_.source, "other.gif"), paths_.other);
    window.ExpectExported(Join(paths_.other, "other"));
    const std::map<std::string, std::string> written = Snapshot(Join(paths_.other, "other"));
    std::vector<std::string> names;
    for (const auto& [name, bytes] : written) {
      names.push_back(name);
      EXPECT_TRUE(fixture::IsCompleteBitmap(bytes)) << name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"other (2vues).bmp", "other 000.bmp", "other 001.bmp"}));
  }

  QTemporaryDir root_;
  Paths paths_;
  std::vector<std::string> userFiles_;
};

// ---------------------------------------------------------------------------
// The faults

// An earlier export wrote 12 small frames; the GIF now holds 12 larger ones.
const std::string kEarlier = Animation(12, 8, 1);
const std::string kLater = Animation(12, 40, 2);

struct Fault {
  const char* name;
  const char* tmpfsOptions;  // the destination is a tmpfs of its own, mounted with these options
  bool tmpfsRequired;        // skipped where it cannot be mounted (as root it always is required)
  bool earlierExport;
  std::function<void(const Paths&)> arrange;        // after the earlier and the reference exports
  std::function<std::string(const Paths&)> named;   // the message holds "« " followed by this
  std::function<std::string()> cause;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

// Once, in the first event pump of the export: during its measure walk.
void OnFirstPump(std::function<void()> action) {
  platform::SetPumpHook([action = std::move(action), done = false]() mutable {
    if (!done) action();
    done = true;
  });
}

const Fault kFaults[] = {
    {"read_only_destination", "size=4m", false, true, MakeReadOnly,
     [](const Paths& paths) { return Join(paths.output, "anim 000.bmp »"); }, ReadOnlyCause},
    {"read_only_destination_without_output_folder", "size=4m", false, false, MakeReadOnly,
     [](const Paths& paths) { return paths.output + " »"; }, ReadOnlyCause},
    {"plain_file_as_output_folder", nullptr, false, false,
     [](const Paths& paths) { fixture::WriteFile(paths.output, "pas un dossier"); },
     [](const Paths& paths) { return Join(paths.output, "anim 000.bmp »"); }, [] { return std::string("n'est pas un dossier"); }},
    {"gif_deleted_between_walks", nullptr, false, true,
     [](const Paths& paths) { OnFirstPump([gif = paths.gif] { std::remove(gif.c_str()); }); },
     [](const Paths& paths) { return paths.gif + " »"; }, [] { return std::string("n'existe pas"); }},
    {"gif_replaced_by_text_between_walks", nullptr, false, true,
     [](const Paths& paths) { OnFirstPump([gif = paths.gif] { fixture::WriteFile(gif, "plus une image"); }); },
     [](const Paths& paths) { return paths.gif + " »"; }, [] { return std::string("pas un fichier GIF"); }},
};

class FaultAroundExport : public Scene, public testing::WithParamInterface<Fault> {};

TEST_P(FaultAroundExport, ClearMessageFilesWholeAndTheWindowGoesOn) {
  const Fault& fault = GetParam();
  if (fault.tmpfsOptions != nullptr && !MountDestination(fault.tmpfsOptions) &&
      (fault.tmpfsRequired || ::geteuid() == 0)) {
    GTEST_SKIP() << "needs a tmpfs mounted by the test, as root";
  }
  Window window;
  if (fault.earlierExport) {
    fixture::WriteFile(paths_.gif, kEarlier);
    window.Export(paths_.gif, paths_.dest);
    window.ExpectExported(paths_.output);
  }
  fixture::WriteFile(paths_.gif, kLater);
  window.Export(paths_.gif, paths_.reference);
  window.ExpectExported(Join(paths_.reference, "anim"));
  const std::map<std::string, std::string> later = Snapshot(Join(paths_.reference, "anim"));

  fault.arrange(paths_);
  const std::map<std::string, std::string> before = Snapshot(paths_.dest);
  window.Export(paths_.gif, paths_.dest);

  ASSERT_EQ(window.failures.size(), 1u);
  const std::string& message = window.failures[0];
  EXPECT_EQ(message.rfind("Impossible d", 0), 0u) << message;
  EXPECT_NE(message.find("« " + fault.named(paths_)), std::string::npos) << message;
  EXPECT_NE(message.find(fault.cause()), std::string::npos) << message;
  EXPECT_TRUE(window.shellRequests.empty());
  EXPECT_EQ(platform::ScreenMousePointer(), platform::kPointerDefault);
  EXPECT_FALSE(window.gif.ExportRunning());

  // Each file is as it was, or the whole bitmap that the export writes.
  const std::map<std::string, std::string> after = Snapshot(paths_.dest);
  for (const auto& [name, bytes] : before) EXPECT_EQ(after.count(name), 1u) << name << " is gone";
  for (const auto& [name, bytes] : after) {
    const auto old = before.find(name);
    if (old != before.end() && old->second == bytes) continue;
    const auto whole = name.rfind("anim/", 0) == 0 ? later.find(name.substr(5)) : later.end();
    EXPECT_TRUE(whole != later.end() && whole->second == bytes) << name << " is neither as it was nor a whole bitmap";
  }

  ExpectAnotherExportWorks(window);
}

INSTANTIATE_TEST_SUITE_P(Cases, FaultAroundExport, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_F(Scene, DiskFullKeepsEveryBitmapOldOrNewAndNamesTheOneItCouldNotWrite) {
  // Room for the earlier export and a few of the larger frames only.
  if (!MountDestination("size=80k")) GTEST_SKIP() << "needs a tmpfs mounted by the test, as root";
  Window window;
  fixture::WriteFile(paths_.gif, kEarlier);
  window.Export(paths_.gif, paths_.dest);
  window.ExpectExported(paths_.output);
  const std::map<std::string, std::string> earlier = Snapshot(paths_.output);
  fixture::WriteFile(paths_.gif, kLater);
  window.Export(paths_.gif, paths_.reference);
  const std::map<std::string, std::string> later = Snapshot(Join(paths_.reference, "anim"));

  window.Export(paths_.gif, paths_.dest);
  ASSERT_EQ(window.failures.size(), 1u);

  // The frames before the one named are the new ones; from it on, the earlier ones.
  const std::map<std::string, std::string> after = Snapshot(paths_.output);
  ASSERT_EQ(after.size(), earlier.size());
  int firstOld = -1;
  for (int k = 0; k < 12; ++k) {
    const std::string& name = fixture::kAnimFrames.at(k);
    const std::string& bytes = after.at(name);
    if (firstOld < 0 && bytes == earlier.at(name)) firstOld = k;
    EXPECT_EQ(bytes, firstOld < 0 ? later.at(name) : earlier.at(name)) << name;
  }
  ASSERT_GT(firstOld, 0) << "no larger frame fitted: the tmpfs is too small for the test";
  const std::string named = Join(paths_.output, fixture::kAnimFrames.at(firstOld));
  EXPECT_EQ(window.failures[0], "Impossible d'enregistrer l'image « " + named + " » : le disque est plein.");
  EXPECT_EQ(platform::ScreenMousePointer(), platform::kPointerDefault);
  ExpectAnotherExportWorks(window);
}

TEST_F(Scene, GifReplacedBetweenWalksIsExportedAsTheExportWalkReadsIt) {
  const std::string replacement = Animation(12, 40, 3);
  fixture::WriteFile(paths_.gif, replacement);
  Window window;
  window.Export(paths_.gif, paths_.reference);
  window.ExpectExported(Join(paths_.reference, "anim"));

  fixture::WriteFile(paths_.gif, kLater);
  OnFirstPump([this, &replacement] { fixture::WriteFile(paths_.gif, replacement); });
  window.Export(paths_.gif, paths_.dest);

  window.ExpectExported(paths_.output);
  EXPECT_EQ(Snapshot(paths_.output), Snapshot(Join(paths_.reference, "anim")));
}

// ---------------------------------------------------------------------------
// Frames that the export decodes and writes ahead of its walk, on other
// threads: a failure among them ends the export as the walk in order would.

// `count` frames of side × side pixels; frame `damaged`, if any, holds image
// data that no decoder reads (its first code lies beyond the code table).
std::string ManyFrames(int count, int side, int seed, int damaged = -1) {
  fixture::GifBytes gif;
  gif.header().screen(side, side, 4).palette(fixture::TestPalette(16, seed));
  for (int k = 0; k < count; ++k) {
    gif.gce(-1, 10).image(0, 0, side, side, -1, false);
    if (k == damaged) {
      gif.raw({4, 6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00});
    } else {
      gif.lzw(4, fixture::PatternFrame(0, 0, side, side, seed * 100 + k, 16).indices);
    }
  }
  return gif.trailer().bytes();
}

// The message of the walk in order: frame k's scratch bytes, handed to the
// picture loader as the walk hands them.
std::string InOrderMessage(const std::string& gif, int k, const std::string& gifPath) {
  const frames::CutPlan plan = frames::PlanCuts(gif);
  const std::string scratch = frames::ScratchBytes(gif, plan.header, plan.loopChunks.at(static_cast<std::size_t>(k)));
  try {
    platform::DecodeGifPicture(scratch, "la vue " + std::to_string(k) + " du fichier « " + gifPath + " »").Image();
  } catch (const platform::PlatformError& failure) {
    return failure.what();
  }
  return "(frame " + std::to_string(k) + " decodes)";
}

TEST_F(Scene, FrameFailingAmongThoseWrittenAheadEndsTheExportAsInOrder) {
  constexpr int kCount = 40;
  constexpr int kDamaged = 17;
  Window window;
  fixture::WriteFile(paths_.gif, ManyFrames(kCount, 24, 1));
  window.Export(paths_.gif, paths_.dest);
  window.ExpectExported(paths_.output);
  const std::map<std::string, std::string> earlier = Snapshot(paths_.output);
  fixture::WriteFile(paths_.gif, ManyFrames(kCount, 24, 2));
  window.Export(paths_.gif, paths_.reference);
  window.ExpectExported(Join(paths_.reference, "anim"));
  const std::map<std::string, std::string> later = Snapshot(Join(paths_.reference, "anim"));

  const std::string damaged = ManyFrames(kCount, 24, 2, kDamaged);
  fixture::WriteFile(paths_.gif, damaged);
  window.Export(paths_.gif, paths_.dest);

  ASSERT_EQ(window.failures.size(), 1u);
  EXPECT_EQ(window.failures[0], InOrderMessage(damaged, kDamaged, paths_.gif));
  EXPECT_NE(window.failures[0].find("la vue 17 du fichier « " + paths_.gif + " »"), std::string::npos);
  EXPECT_TRUE(window.shellRequests.empty());
  // The frames before it are the new ones, whole; from it on, every bitmap is the earlier one; nothing else is there.
  const std::map<std::string, std::string> after = Snapshot(paths_.output);
  std::vector<std::string> names, earlierNames;
  for (const auto& [name, bytes] : after) names.push_back(name);
  for (const auto& [name, bytes] : earlier) earlierNames.push_back(name);
  EXPECT_EQ(names, earlierNames);
  for (const auto& [name, bytes] : after) {
    const int frame = fixture::FrameOfBitmap("anim", name);
    const bool renewed = frame >= 0 && frame < kDamaged;
    EXPECT_EQ(bytes, renewed ? later.at(name) : earlier.at(name)) << name;
  }
  ExpectAnotherExportWorks(window);
}

TEST_F(Scene, FailingSyncIsReportedAfterEveryBitmapIsWrittenAndTheWindowGoesOn) {
  fixture::WriteFile(paths_.gif, kLater);
  Window window;
  window.Export(paths_.gif, paths_.reference);
  window.ExpectExported(Join(paths_.reference, "anim"));

  window.gif.Image1->ClearPicture();
  std::vector<std::string> synced;
  platform::SetFileSystemSyncHook([&synced](const std::string& folder) {
    synced.push_back(folder);
    throw platform::PlatformError::File("d'enregistrer sur le disque les images du dossier", folder, EIO);
  });
  window.Export(paths_.gif, paths_.dest);

  EXPECT_EQ(window.failures,
            std::vector<std::string>{"Impossible d'enregistrer sur le disque les images du dossier « " + paths_.output +
                                     " » : erreur d'entrée-sortie."});
  EXPECT_FALSE(synced.empty());
  for (const std::string& folder : synced) EXPECT_EQ(folder, paths_.output);
  EXPECT_TRUE(window.shellRequests.empty());
  EXPECT_EQ(platform::ScreenMousePointer(), platform::kPointerDefault);
  EXPECT_TRUE(window.gif.Image1->GetPicture().IsEmpty()) << "the composite is shown as if all had gone well";
  // What could not be synced is written all the same, whole.
  EXPECT_EQ(Snapshot(paths_.output), Snapshot(Join(paths_.reference, "anim")));

  platform::SetFileSystemSyncHook({});
  ExpectAnotherExportWorks(window);
}

// ---------------------------------------------------------------------------
// No place for the scratch file. The scratch folder is made once per run, on
// first use, so this runs in a process of its own: a tmpfs holds the scene
// and is then made read-only, and every place the scratch folder may go
// points there; the destination stays writable on a tmpfs of its own.

[[noreturn]] void Finish(const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
  std::fflush(stderr);
  std::exit(problems.empty() ? 0 : 1);
}

void ExportWithoutScratchPlace() {
  std::vector<std::string> problems;
  auto check = [&problems](bool ok, const std::string& what) {
    if (!ok) problems.push_back(what);
  };
  char pattern[] = "/tmp/pellimo-scene-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) Finish({"cannot make the scene's folder"});
  const std::string scene = pattern;
  if (!MountTmpfs(scene, "size=8m") || !QDir().mkpath(QString::fromStdString(scene + "/source")) ||
      !QDir().mkpath(QString::fromStdString(scene + "/dest")) || !QDir().mkpath(QString::fromStdString(scene + "/start")) ||
      !MountTmpfs(scene + "/dest", "size=8m")) {
    Finish({"cannot set the scene up"});
  }
  const std::string gif = scene + "/source/anim.gif";
  fixture::WriteFile(gif, kLater);
  fixture::WriteFile(scene + "/source/tmp.gif", UserGif());
  fixture::WriteFile(scene + "/start/tmp.gif", UserGif());
  if (::chdir((scene + "/start").c_str()) != 0 || !Remount(scene, true)) Finish({"cannot make the scene read-only"});
  ::setenv("XDG_RUNTIME_DIR", scene.c_str(), 1);
  ::setenv("TMPDIR", scene.c_str(), 1);

  {
    Window window;
    window.Export(gif, scene + "/dest");
    check(window.failures.size() == 1, "the export gave " + std::to_string(window.failures.size()) + " messages");
    const std::string message = window.failures.empty() ? "" : window.failures[0];
    check(message.find("Impossible de créer le dossier de travail dans « " + scene + " » : le support est en lecture seule") == 0,
          "unexpected message: " + message);
    check(window.shellRequests.empty(), "the failed export asked to open its folder");
    check(FileNames(scene + "/dest/anim").empty(), "the failed export wrote files");

    // The preview decodes the chosen file itself, then ends at its first step.
    window.failures.clear();
    bool ended = false;
    platform::SetPumpHook([&ended] {
      ended = true;
      platform::End();
    });
    try {
      window.gif.filSource_Click();
    } catch (const platform::ProgramEnd&) {
      check(false, "the preview loop went on without a scratch place");
    }
    platform::SetPumpHook({});
    check(!ended && !window.gif.PreviewLoopRunning(), "the preview loop did not end at its first step");
    check(!window.gif.imgTmp->GetPicture().IsEmpty(), "the preview does not show the chosen file");
    check(window.failures.empty(), "the preview showed a message");

    // Once there is room again, the same window exports.
    if (!Remount(scene, false)) Finish({"cannot make the scene writable again"});
    window.failures.clear();
    window.Export(gif, scene + "/dest");
    check(window.failures.empty(), "the export after the fault failed: " +
                                       (window.failures.empty() ? std::string() : window.failures[0]));
    check(FileNames(scene + "/dest/anim").size() == 13, "the export after the fault did not write 13 bitmaps");
  }
  check(fixture::ReadFile(scene + "/source/tmp.gif") == UserGif(), "the tmp.gif beside the GIF was touched");
  check(fixture::ReadFile(scene + "/start/tmp.gif") == UserGif(), "the tmp.gif in the start folder was touched");
  Finish(problems);
}

TEST(ScratchPlace, UnwritableGivesAClearMessageAndTheWindowGoesOn) {
  if (!CanMount()) GTEST_SKIP() << "needs mounts of its own, as root";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExportWithoutScratchPlace(), testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------
// The program's end amid an export, as when the window is closed: of the
// bitmaps that other threads were writing ahead, none stays behind, under
// its temporary name or its own. Runs in a process of its own, which the end
// ends; with /proc hidden, no nameless file can be given its name, so the
// bitmaps are written under temporary names.
constexpr int kFramesAtTheEnd = 60;

[[noreturn]] void EndAmidAnExport(const std::string& gif, const std::string& dest, bool hideProc) {
  if (hideProc && !MountTmpfs("/proc", "size=1m")) Finish({"cannot hide /proc"});
  Window window;
  platform::SetEndHook({});
  // The measure walk pumps once a frame; the end comes twenty frames into the export walk.
  platform::SetPumpHook([pumps = 0]() mutable {
    if (++pumps == kFramesAtTheEnd + 20) platform::End();
  });
  window.Export(gif, dest);
  Finish({"the export ran to its end"});
}

class EndDuringExport : public testing::TestWithParam<bool> {};

TEST_P(EndDuringExport, LeavesOnlyWholeBitmapsOfTheFramesBeforeIt) {
  if (!CanMount()) GTEST_SKIP() << "needs mounts of its own, as root";
  // The process that the end ends runs this test anew: it finds the folder in the environment.
  constexpr const char* kFolder = "PELLIMO_TEST_END_FOLDER";
  std::string root;
  if (const char* given = std::getenv(kFolder)) {
    root = given;
  } else {
    char pattern[] = "/tmp/pellimo-end-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    ::setenv(kFolder, root.c_str(), 1);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root + "/source")));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root + "/dest")));
    fixture::WriteFile(root + "/source/anim.gif", ManyFrames(kFramesAtTheEnd, 24, 3));
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EndAmidAnExport(root + "/source/anim.gif", root + "/dest", GetParam()), testing::ExitedWithCode(0), "");
  ::unsetenv(kFolder);

  const std::map<std::string, std::string> left = Snapshot(root + "/dest/anim");
  int frames = 0;
  for (const auto& [name, bytes] : left) {
    EXPECT_EQ(fixture::FrameOfBitmap("anim", name), frames) << name << " stayed behind";
    EXPECT_TRUE(fixture::IsCompleteBitmap(bytes)) << name;
    ++frames;
  }
  EXPECT_GE(frames, 19);
  EXPECT_LT(frames, kFramesAtTheEnd);
  QDir(QString::fromStdString(root)).removeRecursively();
}

INSTANTIATE_TEST_SUITE_P(Files, EndDuringExport, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "named_while_written" : "nameless_while_written");
                         });

}  // namespace
