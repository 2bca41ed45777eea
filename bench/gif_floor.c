/* gif-floor GIF DESTDIR SIZES
 *
 * The least work an export can do: decodes every frame of GIF once with
 * giflib's DGifSlurp, then writes one file per line of SIZES (a byte count a
 * line) into DESTDIR, holding that many bytes taken from the decoded pixels.
 * Large files are written in chunks from one buffer of at most 1 MiB.
 */
#include <fcntl.h>
#include <gif_lib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define CHUNK_BYTES ((size_t)1 << 20)

static int WriteFile(const char* path, const unsigned char* chunk, size_t size) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  while (size > 0) {
    ssize_t put = write(fd, chunk, size < CHUNK_BYTES ? size : CHUNK_BYTES);
    if (put < 0) {
      close(fd);
      return -1;
    }
    size -= (size_t)put;
  }
  return close(fd);
}

int main(int argc, char* argv[]) {
  if (argc != 4) {
    fprintf(stderr, "usage: gif-floor GIF DESTDIR SIZES\n");
    return 2;
  }
  int error = 0;
  GifFileType* gif = DGifOpenFileName(argv[1], &error);
  if (gif == NULL || DGifSlurp(gif) != GIF_OK) {
    fprintf(stderr, "gif-floor: %s: %s\n", argv[1], GifErrorString(gif != NULL ? gif->Error : error));
    return 1;
  }

  FILE* sizes = fopen(argv[3], "r");
  if (sizes == NULL) {
    perror(argv[3]);
    return 1;
  }
  size_t count = 0, capacity = 0, largest = 0;
  size_t* wanted = NULL;
  unsigned long long size = 0;
  while (fscanf(sizes, "%llu", &size) == 1) {
    if (count == capacity) {
      capacity = capacity ? 2 * capacity : 1024;
      wanted = realloc(wanted, capacity * sizeof *wanted);
      if (wanted == NULL) return 1;
    }
    wanted[count++] = (size_t)size;
    if (size > largest) largest = (size_t)size;
  }
  fclose(sizes);

  /* The bytes written are the decoded pixels, repeated as needed. */
  if (largest > CHUNK_BYTES) largest = CHUNK_BYTES;
  unsigned char* bytes = calloc(largest ? largest : 1, 1);
  if (bytes == NULL) return 1;
  size_t decoded = 0;
  for (int i = 0; i < gif->ImageCount; ++i) {
    decoded += (size_t)gif->SavedImages[i].ImageDesc.Width * (size_t)gif->SavedImages[i].ImageDesc.Height;
  }
  size_t filled = 0;
  for (int i = 0; decoded > 0 && filled < largest; i = (i + 1) % gif->ImageCount) {
    const SavedImage* image = &gif->SavedImages[i];
    size_t raster = (size_t)image->ImageDesc.Width * (size_t)image->ImageDesc.Height;
    if (raster > largest - filled) raster = largest - filled;
    memcpy(bytes + filled, image->RasterBits, raster);
    filled += raster;
  }

  char path[4096];
  for (size_t k = 0; k < count; ++k) {
    snprintf(path, sizeof path, "%s/%06zu.bin", argv[2], k);
    if (WriteFile(path, bytes, wanted[k]) != 0) {
      perror(path);
      return 1;
    }
  }
  printf("%d frames decoded, %zu files written\n", gif->ImageCount, count);
  free(bytes);
  free(wanted);
  DGifCloseFile(gif, &error);
  return 0;
}
