/*
 * Checks the picture files three ways: that the generator still draws the same bytes as the
 * committed and embedded copies, that headers and sizes are right, and that chosen pixels have the
 * colours the program relies on. One table of pictures drives the byte comparison and the format
 * test, while the remaining tests look into single pictures. Apart from the generator's fresh
 * output and the committed copies, everything is read from the embedded resources.
 */
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Kind { Bmp, Gif, Ico };

struct Picture {
    const char* name;
    Kind kind;
    int width;
    int height;
    // The exact length in bytes, or -1 for the GIF, whose compressed length is not checked. For
    // the skin, 478 x 3 = 1434 bytes are padded to 1436 per row, times 376 rows plus 54 header
    // bytes gives 539990.
    qsizetype fileSize;
};

const std::vector<Picture> pictures = {
    {"skin.bmp", Kind::Bmp, 478, 376, 539990},  {"colour.bmp", Kind::Bmp, 32, 32, 3126},
    {"export.bmp", Kind::Bmp, 32, 32, 3126},    {"about.bmp", Kind::Bmp, 32, 32, 3126},
    {"close.bmp", Kind::Bmp, 30, 30, 2814},     {"banner.gif", Kind::Gif, 150, 32, -1},
    {"pellimo.ico", Kind::Ico, 32, 32, 766},
};

QString embedded(const char* name)
{
    return QStringLiteral(":/pictures/") + QString::fromLatin1(name);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // Throwing fails the test; an empty result could let two unreadable files compare as equal.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

unsigned readU16(const QByteArray& bytes, int at)
{
    // Low byte first. The casts to an unsigned byte matter because char may be signed: DE 01 must
    // give 478, with no sign bits spread over the upper byte.
    return std::uint8_t(bytes[at]) | unsigned(std::uint8_t(bytes[at + 1])) << 8;
}

std::int32_t readI32(const QByteArray& bytes, int at)
{
    return std::int32_t(readU16(bytes, at) | readU16(bytes, at + 2) << 16);
}

TEST(Generator, RedrawsTheCommittedAndEmbeddedPicturesByteForByte)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // QProcess::execute returns a negative number if the program cannot start or crashes, so 0
    // also proves that it ran.
    ASSERT_EQ(QProcess::execute(QStringLiteral(PELLIMO_MAKE_RESOURCES), {folder.path()}), 0);

    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const QString name = QString::fromLatin1(picture.name);
        const QByteArray drawn = readAll(folder.filePath(name));
        EXPECT_EQ(drawn, readAll(QStringLiteral(PELLIMO_RESOURCES_DIR "/") + name));
        // The embedded copy is compared as well because it is fixed when the program is built and
        // can lag behind the file in the folder.
        EXPECT_EQ(drawn, readAll(embedded(picture.name)));
    }
}

class EveryPicture : public testing::TestWithParam<Picture> {};

TEST_P(EveryPicture, HasItsFormatAndSize)
{
    const Picture& picture = GetParam();
    const QByteArray bytes = readAll(embedded(picture.name));
    switch (picture.kind) {
    case Kind::Bmp:
        EXPECT_EQ(bytes.size(), picture.fileSize);
        EXPECT_EQ(bytes.left(2), "BM");
        EXPECT_EQ(readI32(bytes, 2), picture.fileSize);
        // Pixels start right after the 14-byte file header and the 40-byte info header.
        EXPECT_EQ(readI32(bytes, 10), 54);
        EXPECT_EQ(readI32(bytes, 14), 40);
        EXPECT_EQ(readI32(bytes, 18), picture.width);
        EXPECT_EQ(readI32(bytes, 22), picture.height);
        EXPECT_EQ(readU16(bytes, 28), 24u);
        EXPECT_EQ(readI32(bytes, 30), 0);
        break;
    case Kind::Gif:
        EXPECT_EQ(bytes.left(6), "GIF87a");
        EXPECT_EQ(int(readU16(bytes, 6)), picture.width);
        EXPECT_EQ(int(readU16(bytes, 8)), picture.height);
        break;
    case Kind::Ico:
        EXPECT_EQ(bytes.size(), picture.fileSize);
        EXPECT_EQ(readU16(bytes, 0), 0u);
        EXPECT_EQ(readU16(bytes, 2), 1u);
        EXPECT_EQ(readU16(bytes, 4), 1u);
        EXPECT_EQ(int(std::uint8_t(bytes[6])), picture.width);
        EXPECT_EQ(int(std::uint8_t(bytes[7])), picture.height);
        EXPECT_EQ(int(std::uint8_t(bytes[8])), 16);
        EXPECT_EQ(readU16(bytes, 12), 4u);
        // The icon's directory takes 6 + 16 = 22 bytes; the image after it fills the remaining
        // 744.
        EXPECT_EQ(readI32(bytes, 14), picture.fileSize - 22);
        EXPECT_EQ(readI32(bytes, 18), 22);
        EXPECT_EQ(readI32(bytes, 22 + 4), picture.width);
        // An icon's info header counts the colour rows and the mask rows together, so 32 becomes
        // 64.
        EXPECT_EQ(readI32(bytes, 22 + 8), picture.height * 2);
        EXPECT_EQ(readU16(bytes, 22 + 14), 4u);
        break;
    }

    // The header fields could be right and the data still broken, so Qt must decode the picture
    // too.
    const QImage image(embedded(picture.name));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), picture.width);
    EXPECT_EQ(image.height(), picture.height);
}

INSTANTIATE_TEST_SUITE_P(Resources, EveryPicture, testing::ValuesIn(pictures),
                         [](const testing::TestParamInfo<Picture>& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows no dots in test names, so "skin.bmp" becomes
                             // "skin_bmp".
                             name[name.find('.')] = '_';
                             return name;
                         });

// The window's outline comes from the skin: per row, the run of pixels that
// differ from the key colour in the top-left corner.
TEST(Skin, OutlineFollowsTheCornerTableRowByRow)
{
    const std::array<int, 24> corner = {26, 22, 20, 18, 16, 14, 13, 12, 11, 10, 9, 8,
                                        7,  7,  6,  6,  5,  5,  4,  4,  3,  3, 3, 3};
    const QImage skin = QImage(embedded("skin.bmp")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(skin.size(), QSize(478, 376));
    const QRgb key = skin.pixel(0, 0);
    ASSERT_EQ(key, qRgb(0xFF, 0, 0));

    for (int y = 0; y < skin.height(); ++y) {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < skin.width(); ++x) {
            if (skin.pixel(x, y) == key)
                continue;
            // Runs are half-open pairs. A pixel extends the last run if that run ends exactly at
            // x, otherwise it starts a new one; row 2 ends as the single pair {26, 452}. A stray
            // key pixel inside would split the row in two and fail the comparison.
            if (runs.empty() || runs.back().second != x)
                runs.push_back({x, x + 1});
            else
                runs.back().second = x + 1;
        }
        std::vector<std::pair<int, int>> expected;
        if (y >= 2 && y <= 372) {
            // Distance to the nearer end of the outline: rows 2 and 372 give 0, row 25 gives 23,
            // the last table entry, and from 24 on the edge stays at column 2.
            const int fromEdge = std::min(y - 2, 372 - y);
            const int left = fromEdge < 24 ? corner[std::size_t(fromEdge)] : 2;
            expected.push_back({left, 478 - left});
        }
        EXPECT_EQ(runs, expected) << "row " << y;
    }
}

TEST(Skin, BlueInsideWithBevelLitFromTheUpperLeft)
{
    const QImage skin(embedded("skin.bmp"));
    EXPECT_EQ(skin.pixel(239, 188), qRgb(0, 0, 0x88));
    EXPECT_EQ(skin.pixel(100, 100), qRgb(0, 0, 0x88));
    // Grey values are compared instead of exact colours, so the test fixes the direction of the
    // light but not the exact shades.
    const auto brightness = [&](int x, int y) { return qGray(skin.pixel(x, y)); };
    EXPECT_GT(brightness(239, 5), brightness(239, 188) + 40);
    EXPECT_GT(brightness(5, 188), brightness(239, 188) + 40);
    EXPECT_LT(brightness(239, 369), brightness(239, 188));
    EXPECT_LT(brightness(472, 188), brightness(239, 188));
}

TEST(Buttons, CornersShowTheWindowBlue)
{
    for (const char* name : {"colour.bmp", "export.bmp", "about.bmp", "close.bmp"}) {
        const QImage tile(embedded(name));
        const int last = tile.width() - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
            EXPECT_EQ(tile.pixel(corner), qRgb(0, 0, 0x88)) << name << " at " << corner.x() << "," << corner.y();
        // A point near the top middle must differ, otherwise a plain blue tile would pass the
        // corner checks.
        EXPECT_NE(tile.pixel(tile.width() / 2, 4), qRgb(0, 0, 0x88)) << name;
    }
}

TEST(Icon, TransparentOutsideTheFrameOpaqueInside)
{
    const QImage icon = QImage(embedded("pellimo.ico")).convertToFormat(QImage::Format_ARGB32);
    // The frame covers columns 3 to 28, so both tested corners lie outside it, while (4, 1) lies
    // on the frame itself.
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(31, 31)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(16, 16)), 255);
    EXPECT_EQ(qAlpha(icon.pixel(4, 1)), 255);
}

} // namespace
