// A test's own source and destination folders for exports. The export makes
// the GIF's folder current, so the folder the test started in is made current
// again at its end.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "DrivenWindow.h"

namespace fixture {

class ExportFolders : public testing::Test {
 protected:
  void SetUp() override {
    startFolder_ = std::filesystem::current_path();
    ASSERT_TRUE(root_.isValid());
    source_ = root_.path().toStdString() + "/source";
    dest_ = root_.path().toStdString() + "/dest";
    std::filesystem::create_directory(source_);
    std::filesystem::create_directory(dest_);
  }

  void TearDown() override { std::filesystem::current_path(startFolder_); }

  // Every entry of the folder, files and folders, hidden ones too.
  static QStringList Entries(const std::string& folder) {
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  QTemporaryDir root_;
  std::string source_;
  std::string dest_;
  std::filesystem::path startFolder_;
};

// The same folders with a window driven as the exporter drives it, made
// after them and gone before the start folder is made current again.
class ExportWindow : public ExportFolders {
 protected:
  void SetUp() override {
    ExportFolders::SetUp();
    window_ = std::make_unique<DrivenWindow>();
  }

  void TearDown() override {
    window_.reset();
    ExportFolders::TearDown();
  }

  std::unique_ptr<DrivenWindow> window_;
};

}  // namespace fixture
