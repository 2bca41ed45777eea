// The desktop shell: a request starts the desktop's opener, xdg-open, on its
// own, with the target as its one argument, unchanged, in the folder given; no
// command line ever reads the target. Without an opener nothing happens.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <string>
#include <vector>

#include "Folders.h"
#include "Shell.h"

namespace {

// PATH for the length of one test.
class PathOverride {
 public:
  explicit PathOverride(const QByteArray& path) : saved_(qgetenv("PATH")) { qputenv("PATH", path); }
  ~PathOverride() { qputenv("PATH", saved_); }

 private:
  QByteArray saved_;
};

// A stand-in xdg-open that writes its working folder, its number of arguments
// and each argument on a line of their own into a record file, one per call.
class StandInOpener : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bin.isValid() && records.isValid());
    QFile script(bin.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        "#!/bin/sh\n"
        "record=\"$STAND_IN_RECORDS/$(date +%s%N)\"\n"
        "{ printf '%s\\n' \"$PWD\" \"$#\"; for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done; }"
        " > \"$record.part\"\n"
        "mv \"$record.part\" \"$record\"\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("STAND_IN_RECORDS", records.path().toLocal8Bit());
  }
  void TearDown() override { qunsetenv("STAND_IN_RECORDS"); }

  // The lines of each finished call's record, waiting up to five seconds for `calls` of them.
  std::vector<std::vector<std::string>> Calls(std::size_t calls) const {
    const QDeadlineTimer deadline(5000);
    std::vector<std::string> names;
    auto finished = [&] {
      names.clear();
      for (const std::string& name : fixture::FileNames(records.path().toStdString())) {
        if (!name.ends_with(".part")) names.push_back(name);
      }
      return names.size() >= calls;
    };
    while (!finished() && !deadline.hasExpired()) QThread::msleep(20);
    std::vector<std::vector<std::string>> lines;
    for (const std::string& name : names) {
      QFile record(QString::fromStdString(fixture::Join(records.path().toStdString(), name)));
      EXPECT_TRUE(record.open(QIODevice::ReadOnly)) << name;
      std::vector<std::string>& call = lines.emplace_back();
      for (const QByteArray& line : record.readAll().split('\n')) call.push_back(line.toStdString());
      if (!call.empty() && call.back().empty()) call.pop_back();
    }
    return lines;
  }

  QTemporaryDir bin;
  QTemporaryDir records;
};

TEST_F(StandInOpener, GetsTheTargetAsItsOneArgumentInTheFolderGiven) {
  const PathOverride path(bin.path().toLocal8Bit() + ":" + qgetenv("PATH"));
  QTemporaryDir place;
  ASSERT_TRUE(place.isValid());
  const std::string folder = place.path().toStdString() + "/mes dossiers";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));

  struct Case {
    std::string target;
    std::string argument;  // what the opener gets
  };
  const std::vector<Case> cases = {
      {"mailto:auteur@example.net?subject=Pellimo V1.1.0", "mailto:auteur@example.net?subject=Pellimo V1.1.0"},
      {"https://www.example.org/vederor", "https://www.example.org/vederor"},
      {folder + "/l'export \"$HOME\"; touch pris `id` *", folder + "/l'export \"$HOME\"; touch pris `id` *"},
      {"été à Noël", "été à Noël"},
      {"-x", "./-x"},  // a name the opener would take for an option
  };
  for (std::size_t index = 0; index < cases.size(); ++index) {
    EXPECT_EQ(platform::ShellExecuteA(nullptr, "Open", cases[index].target, "", folder, platform::kShowNormal), 33);
    const std::vector<std::vector<std::string>> calls = Calls(index + 1);
    ASSERT_EQ(calls.size(), index + 1) << cases[index].target;
    EXPECT_EQ(calls.back(), (std::vector<std::string>{folder, "1", cases[index].argument})) << cases[index].target;
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "/pris")));
}

TEST_F(StandInOpener, IsNotStartedWhileRequestsAreRecorded) {
  const PathOverride path(bin.path().toLocal8Bit() + ":" + qgetenv("PATH"));
  std::vector<platform::ShellRequest> recorded;
  platform::SetShellRequestHook([&](const platform::ShellRequest& request) { recorded.push_back(request); });
  EXPECT_EQ(platform::ShellExecuteA(nullptr, "Open", "https://www.example.net/", "", "/", platform::kShowNormal), 33);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].file, "https://www.example.net/");
  QThread::msleep(300);
  EXPECT_TRUE(Calls(0).empty());
}

TEST(Shell, WithoutAnOpenerOnThePathARequestReturnsAtOnceAndDoesNothing) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  const PathOverride path(empty.path().toLocal8Bit());
  EXPECT_EQ(platform::ShellExecuteA(nullptr, "Open", "https://www.example.org/", "", empty.path().toStdString(),
                                    platform::kShowNormal),
            2);
  EXPECT_TRUE(fixture::FileNames(empty.path().toStdString()).empty());
}

}  // namespace
