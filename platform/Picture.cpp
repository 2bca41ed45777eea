#include "Picture.h"

#include <QPainter>
#include <cstring>
#include <gif_lib.h>
#include <mutex>
#include <optional>

#include "BitmapFile.h"
#include "Errors.h"
#include "FileServices.h"

namespace platform {

// Either pixels is set from the start, or gifBytes and name hold what image() needs to fill it
// later. pixels is mutable because image() is const.
struct Picture::Data {
  int width = 0;
  int height = 0;
  std::string gifBytes;  // empty when the picture came as a drawn image
  std::string name;
  mutable std::optional<QImage> pixels;
};

namespace {

// pos can end two past the size, one for each supplied byte; ReadError relies on this to tell
// whether the real bytes ran out.
struct MemoryReader {
  const std::string* bytes;
  std::size_t pos = 0;
};

// Past the real end, supplies a block terminator and a trailer, then nothing.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const std::size_t size = reader->bytes->size();
  int given = 0;
  while (given < wanted) {
    if (reader->pos < size) {
      const std::size_t chunk = std::min<std::size_t>(size - reader->pos, static_cast<std::size_t>(wanted - given));
      std::memcpy(out + given, reader->bytes->data() + reader->pos, chunk);
      reader->pos += chunk;
      given += static_cast<int>(chunk);
    } else if (reader->pos == size) {
      out[given++] = 0x00;
      ++reader->pos;
    } else if (reader->pos == size + 1) {
      out[given++] = 0x3B;
      ++reader->pos;
    } else {
      break;
    }
  }
  // A count below `wanted` tells giflib that the input has ended, and it then reports a failed
  // read.
  return given;
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// `name` describes the picture for the user: "l'image « /x/a.gif »".
[[noreturn]] void Fail(const std::string& name, const std::string& cause) {
  throw PlatformError::Cannot("de lire", name, cause);
}

constexpr const char* kTruncated = "le fichier est tronqué";

// Each of giflib's decoding error codes in the user's words.
std::string GifCause(int error) {
  switch (error) {
    case D_GIF_ERR_OPEN_FAILED: return "le fichier n'a pas pu être ouvert";
    case D_GIF_ERR_READ_FAILED: return kTruncated;
    case D_GIF_ERR_NOT_GIF_FILE: return "ce n'est pas un fichier GIF";
    case D_GIF_ERR_NO_SCRN_DSCR: return "l'en-tête du fichier GIF est illisible";
    case D_GIF_ERR_NO_IMAG_DSCR: return "l'en-tête de l'image est illisible";
    case D_GIF_ERR_NO_COLOR_MAP: return "le fichier GIF n'a pas de table de couleurs";
    case D_GIF_ERR_WRONG_RECORD: return "le fichier GIF est endommagé (bloc inconnu)";
    case D_GIF_ERR_DATA_TOO_BIG: return "l'image contient trop de données";
    case D_GIF_ERR_NOT_ENOUGH_MEM: return "mémoire insuffisante";
    case D_GIF_ERR_CLOSE_FAILED: return "le fichier n'a pas pu être fermé";
    case D_GIF_ERR_NOT_READABLE: return "le fichier n'est pas ouvert en lecture";
    case D_GIF_ERR_IMAGE_DEFECT: return "les données de l'image sont endommagées";
    case D_GIF_ERR_EOF_TOO_SOON: return "les données de l'image s'arrêtent trop tôt";
    default: return "le fichier GIF est endommagé";  // no code at all, or one this giflib does not have
  }
}

bool ReadPastTheEnd(const MemoryReader& reader) { return reader.pos > reader.bytes->size(); }

// The cause of a failed read. A failure after any of the bytes supplied past
// the real end was read means that the file stops too soon, whatever giflib
// makes of those bytes (some of these failures it gives no code at all).
// Within the bytes, giflib also reports a code size that it refuses as a
// failed read.
std::string FailureCause(int error, const MemoryReader& reader) {
  if (error == D_GIF_ERR_NOT_GIF_FILE || error == D_GIF_ERR_NOT_ENOUGH_MEM) return GifCause(error);
  if (ReadPastTheEnd(reader)) return kTruncated;
  return GifCause(error == D_GIF_ERR_READ_FAILED ? D_GIF_ERR_IMAGE_DEFECT : error);
}

struct FirstImage {
  int width = 0;
  int height = 0;
  QImage pixels;  // null unless decoded
};

FirstImage ReadFirstImage(const std::string& bytes, const std::string& name, bool decodePixels) {
  MemoryReader reader{&bytes};
  int error = 0;
  GifHandle gif(DGifOpen(&reader, ReadFromMemory, &error));
  if (!gif) Fail(name, FailureCause(error, reader));

  int transparentIndex = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) Fail(name, FailureCause(gif->Error, reader));
    if (record == TERMINATE_RECORD_TYPE) {
      Fail(name, ReadPastTheEnd(reader) ? kTruncated : "le fichier ne contient aucune image");
    }
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) Fail(name, FailureCause(gif->Error, reader));
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        transparentIndex = (block[1] & 0x01) != 0 ? block[4] : -1;
      }
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) Fail(name, FailureCause(gif->Error, reader));
      }
      continue;
    }
    if (record == IMAGE_DESC_RECORD_TYPE) break;
    Fail(name, GifCause(D_GIF_ERR_WRONG_RECORD));
  }
  if (DGifGetImageDesc(gif.get()) == GIF_ERROR) Fail(name, FailureCause(gif->Error, reader));

  FirstImage result;
  result.width = gif->Image.Width;
  result.height = gif->Image.Height;
  CheckPictureSize(result.width, result.height, name);
  if (!decodePixels) return result;

  QImage pixels(result.width, result.height, QImage::Format_Indexed8);
  if (pixels.isNull()) Fail(name, GifCause(D_GIF_ERR_NOT_ENOUGH_MEM));
  // Indexes beyond the colour table show black; the transparent index shows through.
  QList<QRgb> table(256, qRgb(0, 0, 0));
  const ColorMapObject* map = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
  if (map != nullptr) {
    for (int i = 0; i < map->ColorCount && i < 256; ++i) {
      table[i] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    }
  }
  if (transparentIndex >= 0) table[transparentIndex] &= 0x00FFFFFFu;
  pixels.setColorTable(table);

  auto readRow = [&](int y) {
    if (DGifGetLine(gif.get(), pixels.scanLine(y), result.width) == GIF_ERROR) {
      Fail(name, FailureCause(gif->Error, reader));
    }
  };
  if (gif->Image.Interlace) {
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = kStart[pass]; y < result.height; y += kStep[pass]) readRow(y);
    }
  } else {
    for (int y = 0; y < result.height; ++y) readRow(y);
  }
  result.pixels = std::move(pixels);
  return result;
}

QImage IndexedOver(const QImage& indexed, QRgb background) {
  QList<QRgb> table = indexed.colorTable();
  for (QRgb& colour : table) colour = qAlpha(colour) == 0 ? (0xFF000000u | background) : (0xFF000000u | colour);
  QImage out(indexed.size(), QImage::Format_RGB32);
  if (out.isNull()) throw PlatformError::OutOfMemory("une image de " + SizeInPixels(indexed.width(), indexed.height()));
  const QRgb* colours = table.constData();
  const int width = indexed.width();
  for (int y = 0; y < indexed.height(); ++y) {
    const uchar* in = indexed.constScanLine(y);
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = colours[in[x]];
  }
  return out;
}

}  // namespace

void CheckPictureSize(std::int64_t width, std::int64_t height, const std::string& what) {
  if (width <= 0 || height <= 0) {
    throw PlatformError::Cannot("d'utiliser", what, "sa taille (" + SizeInPixels(width, height) + ") est nulle");
  }
  if (width * height > kMaxPicturePixels) {
    throw PlatformError::Cannot("d'utiliser", what,
                                "sa taille (" + SizeInPixels(width, height) + ") dépasse la limite de " +
                                    std::to_string(kMaxPicturePixels >> 20) + " mégapixels");
  }
}

Picture::Picture(QImage drawn) {
  // A null image leaves data_ null, which makes this the empty picture.
  if (drawn.isNull()) return;
  auto data = std::make_shared<Data>();
  data->width = drawn.width();
  data->height = drawn.height();
  data->pixels = std::move(drawn);
  data_ = std::move(data);
}

int Picture::Width() const { return data_ ? data_->width : 0; }
int Picture::Height() const { return data_ ? data_->height : 0; }

QImage Picture::Image() const {
  if (!data_) return {};
  if (!data_->pixels) data_->pixels = ReadFirstImage(data_->gifBytes, data_->name, true).pixels;
  return *data_->pixels;
}

QImage Picture::DrawnOver(QRgb background) const {
  const QImage pixels = Image();
  if (pixels.isNull()) return {};
  if (pixels.format() == QImage::Format_Indexed8) return IndexedOver(pixels, background & 0xFFFFFFu);
  if (!pixels.hasAlphaChannel()) return pixels.convertToFormat(QImage::Format_RGB32);
  QImage out(pixels.size(), QImage::Format_RGB32);
  out.fill(0xFF000000u | background);
  QPainter painter(&out);
  painter.drawImage(0, 0, pixels);
  return out;
}

Picture DecodeGifPicture(std::string bytes, const std::string& name, bool decodeNow) {
  // Must run before `bytes` is moved below, because the reader points into that string.
  FirstImage first = ReadFirstImage(bytes, name, decodeNow);
  auto data = std::make_shared<Picture::Data>();
  data->width = first.width;
  data->height = first.height;
  data->name = name;
  if (decodeNow) {
    data->pixels = std::move(first.pixels);
  } else {
    data->gifBytes = std::move(bytes);
  }
  return Picture(std::move(data));
}

std::string PictureName(const std::string& path) { return "l'image " + Quoted(path); }

Picture LoadPicture(const std::string& path, bool decodeNow, const std::string& description) {
  return DecodeGifPicture(ReadWholeFile(path), description.empty() ? PictureName(path) : description, decodeNow);
}

void SaveBitmap(const QImage& image, const std::string& path) { PendingBitmap::Write(image, path).Commit(); }

}  // namespace platform
