/* Translates standard input to standard output with liblirno, the way
 * lirno-convert does by default:
 *
 *   translate [--pieces] < in.txt > out.txt
 *
 * By default the whole input is read and translated at once; with --pieces
 * it goes through a stream in blocks of 4096 bytes, and the result is
 * written as soon as it is decided. Build it with
 *
 *   cc translate.c $(pkg-config --cflags --libs lirno) -o translate
 */
#include <lirno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int Write(void* context, const char* text, size_t length) {
  return fwrite(text, 1, length, (FILE*)context) == length ? 0 : 1;
}

static int Fail(const char* what, lirno_status status) {
  fprintf(stderr, "translate: %s: %s (%s)\n", what, lirno_error_message(),
          lirno_status_name(status));
  return 1;
}

static int TranslateInPieces(const lirno_translator* translator) {
  lirno_stream* stream = NULL;
  lirno_status status =
      lirno_stream_new(translator, Write, NULL, stdout, &stream);
  if (status != LIRNO_OK) return Fail("lirno_stream_new", status);
  char block[4096];
  size_t got;
  while (status == LIRNO_OK && (got = fread(block, 1, sizeof block, stdin)) > 0)
    status = lirno_stream_feed(stream, block, got);
  if (status == LIRNO_OK) status = lirno_stream_finish(stream);
  lirno_stream_free(stream);
  return status == LIRNO_OK ? 0 : Fail("the stream", status);
}

static int TranslateWhole(const lirno_translator* translator) {
  size_t size = 0, capacity = 1 << 16;
  char* text = malloc(capacity);
  size_t got;
  while (text != NULL &&
         (got = fread(text + size, 1, capacity - size, stdin)) > 0) {
    size += got;
    if (size == capacity) text = realloc(text, capacity *= 2);
  }
  if (text == NULL) {
    fputs("translate: out of memory\n", stderr);
    return 1;
  }
  char* result = NULL;
  size_t length = 0;
  const lirno_status status =
      lirno_translate(translator, text, size, &result, &length);
  free(text);
  if (status != LIRNO_OK) return Fail("lirno_translate", status);
  fwrite(result, 1, length, stdout);
  lirno_free(result);
  return 0;
}

int main(int argc, char** argv) {
  const int pieces = argc > 1 && strcmp(argv[1], "--pieces") == 0;
  lirno_options* options = NULL;
  lirno_translator* translator = NULL;
  lirno_status status = lirno_options_new(&options);
  if (status == LIRNO_OK) status = lirno_translator_new(options, &translator);
  lirno_options_free(options);
  if (status != LIRNO_OK) return Fail("lirno_translator_new", status);
  const int failed =
      pieces ? TranslateInPieces(translator) : TranslateWhole(translator);
  lirno_translator_free(translator);
  return failed || fflush(stdout) != 0;
}
