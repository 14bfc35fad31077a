// The C interface over the engine: handles, statuses and the calling
// thread's last message. No C++ exception leaves a function of lirno.h.
#include "lib/lirno.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"
#include "lib/engine.h"
#include "romanize/romanize.h"

struct lirno_options {
  lirno::lib::EngineOptions engine;
};

// Made only after Engine::Make has returned an engine, so functions given a non-null translator
// use `engine` without checking it.
struct lirno_translator {
  std::unique_ptr<lirno::lib::Engine> engine;
};

// The state of one text between calls. A piece moves through the buffers in the order held,
// decoded, out, encoded, and Deliver then hands it to the callbacks. `fed` measures the input, for
// the offsets in error messages; `bytes` and `chars` measure the output, for the offsets in
// reported changes.
struct lirno_stream {
  std::unique_ptr<lirno::lib::TextTranslation> text;
  lirno_write_fn write = nullptr;
  lirno_change_fn changed = nullptr;
  void* context = nullptr;
  // Set by invalid input, by a callback that stops the stream and by lirno_stream_finish, whatever
  // its outcome. Nothing sets it back, so a stream cannot be reused for another text.
  bool done = false;
  // Holds at most three bytes between successful feeds, since CompleteLength holds back only a
  // sequence that lacks at least one of its bytes.
  std::string held;       // the bytes of a character cut by the piece's end
  std::size_t fed = 0;    // bytes of the text fed before `held`
  std::size_t bytes = 0;  // bytes of the result written so far
  std::size_t chars = 0;  // characters of the result written so far
  std::u32string decoded;
  std::u32string out;
  std::string encoded;
  std::vector<lirno::DictionaryChange> changes;
};

namespace {

// One message for each thread, so a failure in one thread does not overwrite the text another
// thread is reading.
thread_local std::string t_message;

lirno_status Fail(lirno_status status, std::string message) {
  t_message = std::move(message);
  return status;
}

// Leaves t_message alone, so a pointer from lirno_error_message survives later successful calls.
lirno_status Succeed() { return LIRNO_OK; }

// Runs the body, turning a failed allocation into a status.
template <typename Body>
lirno_status Guarded(Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return Fail(LIRNO_ERROR_MEMORY, "out of memory");
  } catch (const std::exception& e) {
    // Other standard exceptions share the memory status; only the message tells them apart from a
    // failed allocation.
    return Fail(LIRNO_ERROR_MEMORY, e.what());
  }
}

lirno_status NullArgument(const char* name) {
  return Fail(LIRNO_ERROR_ARGUMENT, std::string(name) + " is NULL");
}

// Sets one on/off switch of the options.
lirno_status SetSwitch(lirno_options* options, bool lirno::Options::*on_off,
                       int on) {
  // The pointer to member lets one function serve all the on/off setters, with a single null
  // check. Any nonzero `on` counts as on.
  if (options == nullptr) return NullArgument("options");
  options->engine.translation.*on_off = on != 0;
  return Succeed();
}

// `offset` is where these bytes start in the whole text, so that the message gives a position the
// caller can find: with 10 bytes already fed, a bad byte at 3 of this piece is reported at 13.
// `out` is cleared first because a stream passes the same buffer for each piece.
lirno_status DecodeText(const char* text, std::size_t length,
                        std::size_t offset, std::u32string& out) {
  out.clear();
  const std::size_t bad = lirno::DecodeUtf8({text, length}, out);
  if (bad == lirno::kUtf8Ok) return LIRNO_OK;
  return Fail(LIRNO_ERROR_UTF8,
              "invalid UTF-8 at byte offset " + std::to_string(offset + bad));
}

// The translation of one whole text of UTF-8, into bytes.
lirno_status TranslateBytes(const lirno_translator& translator,
                            const char* text, std::size_t length,
                            std::string& bytes) {
  std::u32string chars;
  if (const lirno_status status = DecodeText(text, length, 0, chars);
      status != LIRNO_OK) {
    return status;
  }
  lirno::EncodeUtf8(translator.engine->Translate(chars, nullptr), bytes);
  return LIRNO_OK;
}

// The length of the bytes up to the start of a character that the end cuts
// short; all of them when none is.
std::size_t CompleteLength(std::string_view bytes) {
  std::size_t start = bytes.size();
  // A character takes at most four bytes: look back over up to three
  // continuation bytes for its first byte.
  for (std::size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t need = byte < 0x80    ? 1
                             : byte >= 0xF0 ? 4
                             : byte >= 0xE0 ? 3
                             : byte >= 0xC0 ? 2
                                            : 1;
    start = need > back ? bytes.size() - back : bytes.size();
    break;
  }
  return start;
}

// Has to agree with what EncodeUtf8 writes, since the byte offsets of changes are computed with it
// instead of being read from the encoded output. A Cyrillic letter such as U+0436 counts as 2.
std::size_t Utf8Length(std::u32string_view text) {
  std::size_t n = 0;
  for (const char32_t c : text)
    n += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  return n;
}

// Hands the stream's new output and its changes to the callbacks.
lirno_status Deliver(lirno_stream& s) {
  s.encoded.clear();
  lirno::EncodeUtf8(s.out, s.encoded);
  // A piece that decides nothing yet produces no output, and `write` is then not called with an
  // empty text.
  if (!s.encoded.empty() &&
      s.write(s.context, s.encoded.data(), s.encoded.size()) != 0) {
    s.done = true;
    return Fail(LIRNO_ERROR_STOPPED, "the write callback stopped the stream");
  }
  // The changes lie in this output, in order: their byte offsets are
  // measured along it once.
  std::size_t measured = 0;
  std::size_t measuredBytes = 0;
  const std::u32string_view out = s.out;
  for (const lirno::DictionaryChange& change : s.changes) {
    if (s.changed == nullptr) break;
    // Suppose 10 characters and 20 bytes are already written, the new output is "да мир", and the
    // change starts at 13 with length 3. Then `local` is 3, the part before it takes 2 + 2 + 1 = 5
    // bytes, and the change is reported at byte 25 with a length of 6 bytes. The next change is
    // measured on from character 3. A start before `chars` or before the previous change would
    // make the unsigned subtractions wrap.
    const std::size_t local = change.start - s.chars;
    measuredBytes += Utf8Length(out.substr(measured, local - measured));
    measured = local;
    // These strings live for one pass of the loop, so the pointers in `reported` are valid only
    // during the callback.
    std::string rules;
    lirno::EncodeUtf8(change.rules, rules);
    std::string runnerUp;
    lirno::EncodeUtf8(change.runnerUp, runnerUp);
    // The values are matched to fields by position, so their order must follow lirno_change in
    // lirno.h.
    const lirno_change reported{s.bytes + measuredBytes,
                                Utf8Length(out.substr(local, change.length)),
                                change.start,
                                change.length,
                                rules.c_str(),
                                rules.size(),
                                runnerUp.c_str(),
                                runnerUp.size()};
    if (s.changed(s.context, &reported) != 0) {
      s.done = true;
      return Fail(LIRNO_ERROR_STOPPED,
                  "the change callback stopped the stream");
    }
  }
  // The totals move forward only after all the callbacks have run, because the loop above needs
  // them as they were at the start of this output.
  s.chars += s.out.size();
  s.bytes += s.encoded.size();
  s.out.clear();
  s.changes.clear();
  return LIRNO_OK;
}

}  // namespace

extern "C" {

const char* lirno_version(void) { return LIRNO_VERSION; }

const char* lirno_error_message(void) { return t_message.c_str(); }

const char* lirno_status_name(lirno_status status) {
  // There is no default case, so compilers that check enum switches can point out a status added
  // without a name. The return after the switch covers numbers outside the enum, which a C caller
  // can pass.
  switch (status) {
    case LIRNO_OK:
      return "LIRNO_OK";
    case LIRNO_ERROR_ARGUMENT:
      return "LIRNO_ERROR_ARGUMENT";
    case LIRNO_ERROR_UTF8:
      return "LIRNO_ERROR_UTF8";
    case LIRNO_ERROR_DICTIONARY:
      return "LIRNO_ERROR_DICTIONARY";
    case LIRNO_ERROR_SCHEME:
      return "LIRNO_ERROR_SCHEME";
    case LIRNO_ERROR_SPELLING:
      return "LIRNO_ERROR_SPELLING";
    case LIRNO_ERROR_BUFFER:
      return "LIRNO_ERROR_BUFFER";
    case LIRNO_ERROR_STOPPED:
      return "LIRNO_ERROR_STOPPED";
    case LIRNO_ERROR_MEMORY:
      return "LIRNO_ERROR_MEMORY";
    case LIRNO_ERROR_STATE:
      return "LIRNO_ERROR_STATE";
  }
  return "unknown status";
}

// The handle is set to NULL before anything is allocated, so a caller that ignores a failed status
// does not hold a stray pointer.
lirno_status lirno_options_new(lirno_options** options) {
  if (options == nullptr) return NullArgument("options");
  *options = nullptr;
  return Guarded([&] {
    *options = new lirno_options;
    // lirno-convert's default translation keeps links, lone brackets and
    // English words.
    (*options)->engine.translation.keepLinks = true;
    (*options)->engine.translation.keepLoneBrackets = true;
    (*options)->engine.translation.keepEnglish = true;
    return Succeed();
  });
}

void lirno_options_free(lirno_options* options) { delete options; }

lirno_status lirno_options_set_stage(lirno_options* options,
                                     lirno_stage stage) {
  if (options == nullptr) return NullArgument("options");
  using lirno::Stage;
  // Indexed by the numeric value of lirno_stage, so the order must match the C enum:
  // LIRNO_STAGE_CORRECT is 4 and picks the fifth entry, Stage::kCorrect.
  static constexpr Stage kStages[] = {Stage::kFull,    Stage::kAll,
                                      Stage::kGuard,   Stage::kTransliterate,
                                      Stage::kCorrect, Stage::kDictionary};
  // C callers can pass any integer as the enum, so the value is checked as an int before it is
  // used as an index.
  const int value = stage;
  if (value < 0 || value >= static_cast<int>(std::size(kStages)))
    return Fail(LIRNO_ERROR_ARGUMENT, "unknown stage " + std::to_string(value));
  options->engine.translation.stage = kStages[value];
  return Succeed();
}

lirno_status lirno_options_set_direction(lirno_options* options,
                                         lirno_direction direction) {
  if (options == nullptr) return NullArgument("options");
  using lirno::Direction;
  // Also indexed by the C enum's value, so a new direction has to be added in the same place in
  // both.
  static constexpr Direction kDirections[] = {
      Direction::kBoth, Direction::kToCyrillic, Direction::kToLatin};
  const int value = direction;
  if (value < 0 || value >= static_cast<int>(std::size(kDirections))) {
    return Fail(LIRNO_ERROR_ARGUMENT,
                "unknown direction " + std::to_string(value));
  }
  options->engine.translation.direction = kDirections[value];
  return Succeed();
}

lirno_status lirno_options_set_spelling(lirno_options* options, int on) {
  return SetSwitch(options, &lirno::Options::checkSpelling, on);
}

lirno_status lirno_options_set_keep_links(lirno_options* options, int on) {
  return SetSwitch(options, &lirno::Options::keepLinks, on);
}

lirno_status lirno_options_set_keep_lone_brackets(lirno_options* options,
                                                  int on) {
  return SetSwitch(options, &lirno::Options::keepLoneBrackets, on);
}

lirno_status lirno_options_set_fix_layout(lirno_options* options, int on) {
  return SetSwitch(options, &lirno::Options::fixLayout, on);
}

lirno_status lirno_options_set_keep_english(lirno_options* options, int on) {
  return SetSwitch(options, &lirno::Options::keepEnglish, on);
}

lirno_status lirno_options_set_latin_scheme(lirno_options* options,
                                            const char* id) {
  if (options == nullptr) return NullArgument("options");
  if (id == nullptr || std::string_view(id) == lirno::kLirnoSchemeId) {
    options->engine.translation.latinScheme = nullptr;
    return Succeed();
  }
  // An unknown id returns before the assignment below, leaving the scheme chosen earlier in force.
  // The message lists the known ids, with "lirno" written in by hand because it stands for a null
  // scheme and not for an entry of the list.
  const lirno::LatinScheme* scheme = lirno::FindLatinScheme(id);
  if (scheme == nullptr) {
    std::string message = "unknown scheme '" + std::string(id) + "' (lirno";
    for (const lirno::LatinScheme* known : lirno::LatinSchemes())
      message += ", " + std::string(known->id);
    return Fail(LIRNO_ERROR_SCHEME, message + ")");
  }
  options->engine.translation.latinScheme = scheme;
  return Succeed();
}

lirno_status lirno_options_set_dictionary(lirno_options* options, int on,
                                          const char* path) {
  if (options == nullptr) return NullArgument("options");
  // Copying the path can allocate, hence the guard, which the plain switches do not use.
  return Guarded([&] {
    options->engine.translation.dictionaryOn = on != 0;
    options->engine.dictionaryPath = path != nullptr ? path : "";
    return Succeed();
  });
}

lirno_status lirno_options_set_letter(lirno_options* options, int letter,
                                      const char* spelling) {
  if (options == nullptr) return NullArgument("options");
  if (spelling == nullptr) return NullArgument("spelling");
  if (letter < 1 || letter > lirno::kLetterCount) {
    return Fail(LIRNO_ERROR_ARGUMENT,
                "letter " + std::to_string(letter) + " is not in 1..33");
  }
  return Guarded([&] {
    std::u32string chars;
    if (const lirno_status status =
            DecodeText(spelling, std::strlen(spelling), 0, chars);
        status != LIRNO_OK) {
      return status;
    }
    // The limit counts code points and not bytes, so three Cyrillic letters pass although they
    // take six bytes.
    if (chars.size() > 3) {
      return Fail(LIRNO_ERROR_SPELLING,
                  "the spelling of letter " + std::to_string(letter) + " ('" +
                      spelling + "') is longer than three characters");
    }
    // Letters are numbered from 1 and stored from 0, so letter 33 goes to index 32; Engine::Make
    // reads them back with the same shift. A second call for a letter replaces its first spelling.
    options->engine.letters[letter - 1] = std::move(chars);
    return Succeed();
  });
}

lirno_status lirno_translator_new(const lirno_options* options,
                                  lirno_translator** translator) {
  if (translator == nullptr) return NullArgument("translator");
  *translator = nullptr;
  if (options == nullptr) return NullArgument("options");
  return Guarded([&] {
    std::string error;
    std::unique_ptr<lirno::lib::Engine> engine =
        lirno::lib::Engine::Make(options->engine, error);
    // A dictionary that was named and did not load is the one case in which Make returns null, so
    // this status fits each null result.
    if (!engine) return Fail(LIRNO_ERROR_DICTIONARY, error);
    *translator = new lirno_translator{std::move(engine)};
    return Succeed();
  });
}

void lirno_translator_free(lirno_translator* translator) { delete translator; }

int lirno_translator_has_dictionary(const lirno_translator* translator) {
  // A null translator gives 0, as a translator without a dictionary does.
  return translator != nullptr && translator->engine->HasDictionary() ? 1 : 0;
}

lirno_status lirno_translate(const lirno_translator* translator,
                             const char* text, size_t length, char** result,
                             size_t* result_length) {
  if (result == nullptr) return NullArgument("result");
  *result = nullptr;
  if (translator == nullptr) return NullArgument("translator");
  if (text == nullptr && length > 0) return NullArgument("text");
  return Guarded([&] {
    std::string bytes;
    if (const lirno_status status =
            TranslateBytes(*translator, text, length, bytes);
        status != LIRNO_OK) {
      return status;
    }
    // Allocated with malloc because lirno_free releases it with free. The extra byte is for the
    // NUL, so an empty result still gets a buffer of one byte.
    char* memory = static_cast<char*>(std::malloc(bytes.size() + 1));
    if (memory == nullptr) return Fail(LIRNO_ERROR_MEMORY, "out of memory");
    std::memcpy(memory, bytes.c_str(), bytes.size() + 1);
    *result = memory;
    // Written only on success; after a failure the caller's variable keeps its old value.
    if (result_length != nullptr) *result_length = bytes.size();
    return Succeed();
  });
}

lirno_status lirno_translate_into(const lirno_translator* translator,
                                  const char* text, size_t length, char* buffer,
                                  size_t capacity, size_t* result_length) {
  if (translator == nullptr) return NullArgument("translator");
  if (text == nullptr && length > 0) return NullArgument("text");
  if (buffer == nullptr && capacity > 0) return NullArgument("buffer");
  return Guarded([&] {
    std::string bytes;
    if (const lirno_status status =
            TranslateBytes(*translator, text, length, bytes);
        status != LIRNO_OK) {
      return status;
    }
    // Set before the size check so that a call that fails for lack of room still tells the size
    // needed. A null buffer with capacity 0 can thus ask for the length, at the cost of a full
    // translation.
    if (result_length != nullptr) *result_length = bytes.size();
    // A result of 12 bytes needs a capacity of 13. Nothing is copied when it does not fit, so the
    // buffer never receives a cut result.
    if (capacity < bytes.size() + 1) {
      return Fail(LIRNO_ERROR_BUFFER,
                  "the result takes " + std::to_string(bytes.size() + 1) +
                      " bytes, the buffer holds " + std::to_string(capacity));
    }
    std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
    return Succeed();
  });
}

// Keeps the release in the same C runtime that allocated the memory, which may differ from the
// caller's.
void lirno_free(void* memory) { std::free(memory); }

lirno_status lirno_stream_new(const lirno_translator* translator,
                              lirno_write_fn write, lirno_change_fn changed,
                              void* context, lirno_stream** stream) {
  if (stream == nullptr) return NullArgument("stream");
  *stream = nullptr;
  if (translator == nullptr) return NullArgument("translator");
  if (write == nullptr) return NullArgument("write");
  return Guarded([&] {
    // The unique_ptr owns the stream until everything is set, so an exception from Start frees it
    // and leaves *stream NULL.
    auto made = std::make_unique<lirno_stream>();
    made->text = translator->engine->Start();
    made->write = write;
    made->changed = changed;
    made->context = context;
    *stream = made.release();
    return Succeed();
  });
}

lirno_status lirno_stream_feed(lirno_stream* stream, const char* piece,
                               size_t length) {
  if (stream == nullptr) return NullArgument("stream");
  if (piece == nullptr && length > 0) return NullArgument("piece");
  if (stream->done)
    return Fail(LIRNO_ERROR_STATE, "the stream has finished or failed");
  return Guarded([&] {
    lirno_stream& s = *stream;
    // The new bytes are joined to the beginning of a character kept from the last piece, so a
    // letter cut in two is decoded whole.
    s.held.append(piece, length);
    const std::size_t complete = CompleteLength(s.held);
    if (const lirno_status status =
            DecodeText(s.held.data(), complete, s.fed, s.decoded);
        status != LIRNO_OK) {
      // The piece is decoded before any of it is translated, so one bad byte means that even the
      // valid characters before it in this piece are not written.
      s.done = true;
      return status;
    }
    // Advanced after decoding, because DecodeText needs the offset at which these bytes began.
    s.fed += complete;
    s.held.erase(0, complete);
    // Without a change callback the translation gets a null list and `changes` stays empty.
    s.text->Feed(s.decoded, s.out, s.changed != nullptr ? &s.changes : nullptr);
    if (const lirno_status status = Deliver(s); status != LIRNO_OK)
      return status;
    return Succeed();
  });
}

lirno_status lirno_stream_finish(lirno_stream* stream) {
  if (stream == nullptr) return NullArgument("stream");
  if (stream->done)
    return Fail(LIRNO_ERROR_STATE, "the stream has finished or failed");
  return Guarded([&] {
    lirno_stream& s = *stream;
    // Set before the work, so the stream is closed even when the text turns out to be cut short or
    // a callback stops it.
    s.done = true;
    // Bytes still held here can no longer be completed. `fed` is the offset of the first of them,
    // and the function returns without writing the part of the text that was still undecided.
    if (!s.held.empty()) {
      return Fail(LIRNO_ERROR_UTF8, "invalid UTF-8 at byte offset " +
                                        std::to_string(s.fed) +
                                        " (the text ends inside a character)");
    }
    s.text->Finish(s.out, s.changed != nullptr ? &s.changes : nullptr);
    if (const lirno_status status = Deliver(s); status != LIRNO_OK)
      return status;
    return Succeed();
  });
}

void lirno_stream_free(lirno_stream* stream) { delete stream; }

}  // extern "C"
