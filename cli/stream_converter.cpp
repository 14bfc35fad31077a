#include "cli/stream_converter.h"

#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/line_cutter.h"
#include "cli/text_codec.h"
#include "core/converter.h"
#include "core/guard.h"
#include "core/rule_table.h"
#include "core/utf8.h"
#include "corrector/chunked.h"
#include "dictionary/dictionary_stage.h"
#include "dictionary/dictionary_translation.h"
#include "settings/settings_store.h"
#include "settings/stored_rules.h"
#include "textio/encoding_guess.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace lirno::cli {
namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;

// The first bytes of an input that its encoding is detected from.
constexpr std::size_t kDetectSample = std::size_t{1} << 16;

// Bytes without a line feed, in blocks of at most kLongLineBlock bytes, from
// which the stages take an input cut between two characters. Shorter lines
// are cut after their line feed, so that a fault leaves out the whole line
// that holds it.
constexpr std::size_t kLongLine = 16;
constexpr std::size_t kLongLineBlock = std::size_t{1} << 16;

void Report(const std::string& name, const std::string& message) {
  std::fprintf(stderr, "lirno-convert: %s: %s\n", name.c_str(),
               message.c_str());
}

std::string CodePoint(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// A stretch of a block's translation that the dictionary stage still
// resolves: `length` characters from `start` of the translation. A stretch
// that begins a text (an input, or a record of -z) starts the stage afresh;
// one that ends it has the stage write what it holds back.
struct Segment {
  std::size_t start = 0;
  std::size_t length = 0;
  bool newText = false;
  bool endText = false;
};

// One block of an input between the two halves of its conversion: the
// first half has read, decoded and translated it by the rule chain; the
// second resolves its segments with the dictionary, encodes and writes it.
struct Block {
  std::u32string chars;   // the decoded characters of the block
  std::u32string result;  // their translation
  std::vector<Segment> segments;
  // The texts of the spans that the chain took out, whose marks the
  // segments hold (in this block or a later one), in order.
  SpanQueue spans;
  // The output's codec, set on the first block of an input.
  std::optional<TextCodec> output;
  // The input ends with this block; it fails after it is written, with the
  // message (when there is one) reported.
  bool last = false;
  bool failed = false;
  std::string message;
};

// The text of one input on its way through the chosen stage, in pieces cut
// after line breaks: the byte-order mark, the records of -z, and the scan
// state that crosses each cut.
class InputText {
 public:
  // A new input begins. With `dictionary`, the translation's pieces become
  // segments for the dictionary stage.
  void reset(const Options& options, const RuleTable& rules, Stage stage) {
    m_options = &options;
    m_rules = &rules;
    m_stage = stage;
    m_first = true;
    m_keepMark = true;
    m_recordOpen = false;
    startText();
  }

  // Whether a byte-order mark at the start goes out: not when the output
  // encoding cannot write it.
  void keepMark(bool keep) { m_keepMark = keep; }

  // The text ends before the fault of its block: the rest of what the
  // stages hold goes out.
  void finish(Block& block) {
    m_block = &block;
    finishText(block.result);
  }

  // Translates the characters of the block, the next ones of the input, into
  // its result. They end right after a line feed (or a NUL with -z), unless
  // `end` says that the input ends with them.
  void translate(Block& block, bool end) {
    m_block = &block;
    std::u32string_view chars = block.chars;
    std::u32string& out = block.result;
    if (m_first) {
      // A byte-order mark is no part of the text; it goes out first as it
      // is.
      m_first = false;
      if (!chars.empty() && chars.front() == kByteOrderMark) {
        if (m_keepMark) out += kByteOrderMark;
        chars.remove_prefix(1);
      }
    }
    if (m_options->nullData) {
      // Each record is a text of its own, written followed by a NUL; so is
      // a last record without one.
      for (std::size_t nul = chars.find(U'\0');
           nul != std::u32string_view::npos; nul = chars.find(U'\0')) {
        piece(chars.substr(0, nul), out);
        finishText(out);
        out += U'\0';
        startText();
        m_recordOpen = false;
        chars.remove_prefix(nul + 1);
      }
      m_recordOpen = m_recordOpen || !chars.empty();
    }
    piece(chars, out);
    if (end) finishText(out);
    if (end && m_recordOpen) out += U'\0';
  }

 private:
  void startText() {
    m_newText = true;
    // Before the dictionary stage the chain leaves the escape markers and
    // the spans' marks in its result; the stage finishes the text.
    const TranslateOptions options = TranslationOptions(*m_options);
    m_translator.emplace(
        *m_rules,
        m_stage == Stage::kFull ? ChainOptionsBeforeStage(options) : options,
        m_stage == Stage::kFull ? ChainEnd::kBeforeMarkers : ChainEnd::kFinal);
    m_corrector.emplace();
    m_guard.emplace();
    m_converter.emplace(*m_rules);
  }

  // The text ends: the stages that hold back characters write them.
  void finishText(std::u32string& out) {
    switch (m_stage) {
      case Stage::kGuard:
        m_guard->Finish(out);
        return;
      case Stage::kTransliterate:
        m_converter->Finish(out);
        return;
      case Stage::kCorrect:
        m_corrector->Finish(out);
        return;
      case Stage::kAll:
        m_translator->Finish(out);
        return;
      case Stage::kFull: {
        const std::size_t before = out.size();
        m_translator->Finish(out);
        addSegment(before, out.size(), true);
        return;
      }
      case Stage::kDictionary:
        addSegment(out.size(), out.size(), true);
        return;
    }
  }

  void piece(std::u32string_view text, std::u32string& out) {
    const std::size_t before = out.size();
    switch (m_stage) {
      case Stage::kGuard:
        m_guard->Feed(text, out);
        return;
      case Stage::kTransliterate:
        m_converter->Feed(text, out);
        return;
      case Stage::kCorrect:
        m_corrector->Feed(text, out);
        return;
      case Stage::kAll:
        feedInPieces(text, out);
        return;
      case Stage::kFull:
        feedInPieces(text, out);
        addSegment(before, out.size(), false);
        return;
      case Stage::kDictionary:
        out += text;
        addSegment(before, out.size(), false);
        return;
    }
  }

  // The chain in pieces of the size that stays in the processor's cache,
  // however large the block.
  void feedInPieces(std::u32string_view text, std::u32string& out) {
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = FeedPieceEnd(text, start);
      m_translator->Feed(text.substr(start, end - start), out);
      start = end;
    }
  }

  // A segment of the block for the dictionary stage, with the spans that
  // the chain has taken out so far.
  void addSegment(std::size_t from, std::size_t to, bool endText) {
    Segment segment;
    segment.start = from;
    segment.length = to - from;
    segment.newText = m_newText;
    segment.endText = endText;
    m_newText = false;
    m_block->segments.push_back(segment);
    if (m_stage == Stage::kFull) {
      SpanQueue& spans = m_translator->Spans();
      for (std::u32string& span : spans)
        m_block->spans.push_back(std::move(span));
      spans.clear();
    }
  }

  const Options* m_options = nullptr;
  const RuleTable* m_rules = nullptr;
  Stage m_stage = Stage::kAll;
  Block* m_block = nullptr;
  bool m_first = true;
  bool m_keepMark = true;
  bool m_recordOpen = false;
  bool m_newText = true;
  std::optional<PieceTranslator> m_translator;
  std::optional<PieceCorrector> m_corrector;
  std::optional<PieceGuard> m_guard;
  std::optional<PieceConverter> m_converter;
};

// The blocks between the two halves of the conversion when they run on two
// threads: at most kDepth wait, so that memory stays bounded.
class BlockQueue {
 public:
  static constexpr std::size_t kDepth = 2;

  // Waits for room and adds the block; false when the taker has stopped.
  bool put(Block block) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_stopped || m_blocks.size() < kDepth; });
    if (m_stopped) return false;
    m_blocks.push_back(std::move(block));
    m_changed.notify_all();
    return true;
  }

  // Waits for the next block.
  Block take() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_blocks.empty(); });
    Block block = std::move(m_blocks.front());
    m_blocks.pop_front();
    m_changed.notify_all();
    return block;
  }

  // The taker takes no more: a waiting put returns false.
  void stop() {
    std::lock_guard lock(m_mutex);
    m_stopped = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Block> m_blocks;
  bool m_stopped = false;
};

// Waits for the dictionary and returns it, or nullptr when there is none.
using DictionarySource = std::function<DictionaryStage*()>;

// Converts the inputs one after another to standard output.
class Converter {
 public:
  // Without a `from` codec, the encoding of each input is detected. With a
  // source of the dictionary, the conversion runs on two threads: one reads
  // and translates a block while the other resolves its words, encodes and
  // writes the block before.
  Converter(const Options& options, const RuleTable& rules,
            const TextCodec* from, const TextCodec& to, Stage stage,
            DictionarySource dictionary, std::size_t block)
      : m_options(options),
        m_rules(rules),
        m_from(from),
        m_to(to),
        m_stage(stage),
        m_dictionarySource(std::move(dictionary)),
        m_block(block) {
    // After the chain the stage sees its escape markers and the marks of
    // its spans; alone it reads the text as it is.
    if (stage == Stage::kFull) {
      const TranslateOptions translate =
          ChainOptionsBeforeStage(TranslationOptions(options));
      m_input.markers = translate.spellOn;
      m_input.mark = UsesSpans(translate) ? SpanMark(rules) : 0;
    }
  }

  int run() {
    std::vector<std::string> files = m_options.files;
    if (files.empty()) files.emplace_back("-");
    int status = kExitOk;
    for (const std::string& file : files) {
      switch (convertInput(file)) {
        case Outcome::kDone:
          break;
        case Outcome::kInputFailed:
          status = kExitFailure;
          break;
        case Outcome::kWriteFailed:
          return kExitFailure;
      }
    }
    return status;
  }

 private:
  enum class Outcome { kDone, kInputFailed, kWriteFailed };

  Outcome convertInput(const std::string& file) {
    const bool standardInput = file == "-";
    const std::string name = standardInput ? "standard input" : file;
    errno = 0;
    std::FILE* stream = standardInput ? stdin : std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
      Report(name, std::strerror(errno));
      return Outcome::kInputFailed;
    }
    const Outcome outcome = m_dictionarySource
                                ? convertOnTwoThreads(stream, name)
                                : convertOnOneThread(stream, name);
    if (!standardInput) std::fclose(stream);
    return outcome;
  }

  Outcome convertOnOneThread(std::FILE* stream, const std::string& name) {
    startInput(stream);
    for (;;) {
      Block block;
      readBlock(block);
      const Outcome outcome = writeBlock(block, name);
      if (outcome != Outcome::kDone || block.last) return outcome;
    }
  }

  Outcome convertOnTwoThreads(std::FILE* stream, const std::string& name) {
    startInput(stream);
    BlockQueue queue;
    // Memory that runs out on the reading thread ends the input there; the
    // failure is raised again on this thread once both have stopped.
    std::exception_ptr readFailure;
    std::thread reader([&] {
      try {
        for (bool last = false; !last;) {
          Block block;
          readBlock(block);
          last = block.last;
          if (!queue.put(std::move(block))) return;
        }
      } catch (const std::bad_alloc&) {
        readFailure = std::current_exception();
        Block block;
        block.last = true;
        queue.put(std::move(block));
      }
    });
    Outcome outcome = Outcome::kDone;
    try {
      for (;;) {
        Block block = queue.take();
        outcome = writeBlock(block, name);
        if (outcome != Outcome::kDone || block.last) break;
      }
    } catch (const std::bad_alloc&) {
      queue.stop();
      reader.join();
      throw;
    }
    queue.stop();
    reader.join();
    if (readFailure) std::rethrow_exception(readFailure);
    return outcome;
  }

  void startInput(std::FILE* stream) {
    m_stream = stream;
    m_pending.clear();
    m_text.reset(m_options, m_rules, m_stage);
    m_offset = 0;
    m_searched = 0;
    m_started = false;
  }

  // The first half: reads the input up to its next cut and translates it.
  // The bytes are cut right after the last line break of what has been read
  // (and, with -z, the last NUL), decoded and translated as the next piece
  // of the text; a line longer than kLongLine blocks (of at most
  // kLongLineBlock bytes) is cut between two characters. Memory stays
  // bounded by the block, and the result is the one of converting the whole
  // input at once.
  //
  // A fault (a byte that is not valid in the encoding, a read error) ends
  // the input: the lines before the one that holds the fault are in the
  // block, that line and the rest are not.
  void readBlock(Block& block) {
    for (;;) {
      const std::size_t old = m_pending.size();
      m_pending.resize(old + m_block);
      errno = 0;
      const std::size_t got =
          std::fread(m_pending.data() + old, 1, m_block, m_stream);
      m_pending.resize(old + got);
      const bool end = got < m_block;
      if (end && std::ferror(m_stream)) {
        fail(block, std::strerror(errno != 0 ? errno : EIO));
        return;
      }
      if (!m_started) {
        // A byte-order mark of UTF-16 or UTF-32 takes up to four bytes; a
        // detected encoding is read from the first kDetectSample bytes,
        // whatever the block size.
        const std::size_t wanted = m_from != nullptr ? 4 : kDetectSample;
        if (!end && m_pending.size() < wanted) continue;
        if (m_from != nullptr) {
          m_codec = m_from->forInput(m_pending);
        } else if (std::string message; !detect(m_codec, message)) {
          fail(block, message);
          return;
        }
        block.output = m_to.forOutput(m_codec);
        m_text.keepMark(!block.output->encodedChar(kByteOrderMark).empty());
        // A line longer than kLongLine blocks is cut between characters.
        m_cutter = LineCutter(m_codec, m_options.nullData, true,
                              kLongLine * std::min(m_block, kLongLineBlock));
        m_started = true;
      }
      const std::size_t cut =
          end ? m_pending.size() : m_cutter.lastCut(m_pending, m_searched);
      if (cut == 0 && !end) {
        m_searched = m_pending.size();
        continue;
      }
      const std::size_t bad =
          m_codec.decode(std::string_view(m_pending.data(), cut), block.chars);
      if (bad != kNoFault) {
        // The lines before the fault still go out.
        block.chars.resize(lastLineEnd(block.chars));
        m_text.translate(block, false);
        m_text.finish(block);
        std::string message = "invalid " + m_codec.name() + " at byte offset " +
                              std::to_string(m_offset + bad);
        if (m_from == nullptr) {
          message += " (the encoding was detected from the start of the";
          message += " input; name it with --from)";
        } else if (m_codec.isUtf8()) {
          message += " (for another encoding, try --encoding auto)";
        }
        fail(block, message);
        return;
      }
      m_text.translate(block, end);
      // The second half needs only the translation.
      block.chars = std::u32string();
      block.last = end;
      m_pending.erase(0, cut);
      m_offset += cut;
      m_searched = m_pending.size();
      return;
    }
  }

  static void fail(Block& block, std::string message) {
    block.last = true;
    block.failed = true;
    block.message = std::move(message);
  }

  // Opens the codec of the encoding detected from the start of the input,
  // which m_pending holds; false, with a message, for an input that does not
  // look like text or whose encoding has no name that Qt knows.
  bool detect(TextCodec& codec, std::string& message) const {
    const QByteArray sample(
        m_pending.data(), qsizetype(std::min(m_pending.size(), kDetectSample)));
    EncodingGuess guess = GuessEncoding(sample);
    // With -z a NUL ends a record, as a line feed ends a line.
    if (m_options.nullData && !guess.isText)
      guess.isText = LooksLikeText(QByteArray(sample).replace('\0', '\n'));
    if (!guess.isText) {
      message =
          "this does not look like text; name its encoding with --from "
          "to convert it anyway";
      return false;
    }
    if (guess.encoding.isEmpty() || !codec.open(guess.encoding.toStdString())) {
      message = "the encoding cannot be detected; name it with --from";
      return false;
    }
    codec = codec.forInput(m_pending);
    return true;
  }

  // The second half: resolves the block's segments with the dictionary,
  // encodes the result and writes it, then reports the block's fault.
  Outcome writeBlock(Block& block, const std::string& name) {
    if (block.output) m_output = *block.output;
    if (m_dictionarySource && !m_dictionaryAsked) {
      m_dictionary = m_dictionarySource();
      m_dictionaryAsked = true;
    }
    const std::u32string* result = &block.result;
    if (!block.segments.empty()) {
      resolve(block);
      result = &m_resolved;
    }
    if (!result->empty()) {
      const Outcome written = encodeAndWrite(*result, name);
      if (written != Outcome::kDone) return written;
    }
    if (!block.message.empty()) Report(name, block.message);
    return block.failed ? Outcome::kInputFailed : Outcome::kDone;
  }

  // The block's result with every segment passed through the dictionary
  // stage, into m_resolved. Without a dictionary the stage changes no word
  // but still finishes the chain's text.
  void resolve(Block& block) {
    const std::u32string_view result = block.result;
    for (std::u32string& span : block.spans) m_spans.push_back(std::move(span));
    m_resolved.clear();
    DictionaryStage& stage =
        m_dictionary != nullptr ? *m_dictionary : m_noDictionary;
    std::size_t copied = 0;
    std::vector<DictionaryChange>* changes =
        m_options.explain ? &m_changes : nullptr;
    for (const Segment& segment : block.segments) {
      m_resolved.append(result.substr(copied, segment.start - copied));
      if (segment.newText || !m_pieces) {
        m_pieces.emplace(stage, m_input);
        m_piecesWritten = 0;
      }
      // The changes count from the start of the pieces' text: they move to
      // where that text's output of this block stands in m_resolved.
      const std::size_t before = m_resolved.size();
      const std::size_t first = m_changes.size();
      m_pieces->Feed(result.substr(segment.start, segment.length), m_resolved,
                     changes, &m_spans);
      if (segment.endText) m_pieces->Finish(m_resolved, changes, &m_spans);
      for (std::size_t k = first; k < m_changes.size(); ++k) {
        m_changes[k].start += before - m_piecesWritten;
      }
      m_piecesWritten += m_resolved.size() - before;
      copied = segment.start + segment.length;
    }
    m_resolved.append(result.substr(copied));
    if (changes) explain(m_resolved);
  }

  // Writes each change with the reading that came next to standard error,
  // one line each: the rules' word, the reading chosen, the runner-up.
  void explain(std::u32string_view resolved) {
    std::string line;
    for (const DictionaryChange& change : m_changes) {
      line.clear();
      EncodeUtf8(change.rules, line);
      line += '\t';
      EncodeUtf8(resolved.substr(std::min(change.start, resolved.size()),
                                 change.length),
                 line);
      line += '\t';
      EncodeUtf8(change.runnerUp, line);
      line += '\n';
      std::fwrite(line.data(), 1, line.size(), stderr);
    }
    m_changes.clear();
  }

  // Encodes the text and writes it. A character that the encoding cannot
  // represent ends the input: the lines before it still go out.
  Outcome encodeAndWrite(std::u32string_view text, const std::string& name) {
    m_bytes.clear();
    const std::size_t bad = m_output.encode(text, m_bytes);
    if (bad == kNoFault) {
      return write(m_bytes) ? Outcome::kDone : Outcome::kWriteFailed;
    }
    const char32_t c = text[bad];
    m_bytes.clear();
    m_output.encode(text.substr(0, lastLineEnd(text.substr(0, bad))), m_bytes);
    if (!write(m_bytes)) return Outcome::kWriteFailed;
    Report(name, "the result holds " + CodePoint(c) + ", which " +
                     m_output.name() + " cannot represent");
    return Outcome::kInputFailed;
  }

  // The length of the text up to and with its last line feed (or NUL with
  // -z); 0 when it holds none.
  std::size_t lastLineEnd(std::u32string_view text) const {
    const std::size_t at =
        m_options.nullData ? text.find_last_of(std::u32string_view(U"\n\0", 2))
                           : text.rfind(U'\n');
    return at == std::u32string_view::npos ? 0 : at + 1;
  }

  bool write(std::string_view bytes) {
    if (bytes.empty()) return true;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
      std::fprintf(stderr, "lirno-convert: write error: %s\n",
                   std::strerror(errno != 0 ? errno : EIO));
      return false;
    }
    return true;
  }

  const Options& m_options;
  const RuleTable& m_rules;
  const TextCodec* m_from;
  const TextCodec& m_to;
  const Stage m_stage;
  const DictionarySource m_dictionarySource;
  const std::size_t m_block;

  // The first half's state for the input being read.
  std::FILE* m_stream = nullptr;
  InputText m_text;
  std::string m_pending;       // read, not yet converted
  std::size_t m_offset = 0;    // bytes of the input before m_pending
  std::size_t m_searched = 0;  // bytes of m_pending that hold no cut
  bool m_started = false;
  TextCodec m_codec;
  LineCutter m_cutter;

  // The second half's state, and buffers kept from one block to the next.
  TextCodec m_output;
  DictionaryStage* m_dictionary = nullptr;
  DictionaryStage m_noDictionary;
  DictionaryInput m_input;
  bool m_dictionaryAsked = false;
  std::optional<DictionaryPieces> m_pieces;
  std::vector<DictionaryChange> m_changes;
  std::size_t m_piecesWritten = 0;  // what m_pieces wrote since it began
  SpanQueue m_spans;
  std::u32string m_resolved;
  std::string m_bytes;
};

// The bytes read at a time: small blocks for the rule chain alone, large
// ones for the dictionary stage, which looks up each block's words on all
// cores at once. LIRNO_CONVERT_CHUNK sets another number, for the tests: 1
// converts one line at a time.
std::size_t BlockSize(bool dictionary) {
  const std::size_t kBlock =
      dictionary ? std::size_t{1} << 20 : std::size_t{1} << 16;
  const char* setting = std::getenv("LIRNO_CONVERT_CHUNK");
  if (setting == nullptr) return kBlock;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(setting, &end, 10);
  return end != setting && *end == '\0' && value > 0
             ? static_cast<std::size_t>(value)
             : kBlock;
}

// A stored spelling longer than kMaxSpelling is used as stored: its letter
// is written as it, but it is never read back as its letter. The user hears
// of it once per key. (A --rule spelling is never that long.)
void WarnAboutLongSpellings(const RuleTable& rules) {
  for (int k = 1; k <= kLetterCount; ++k) {
    const std::u32string& spelling = rules.LatinRule(k);
    if (spelling.size() <= kMaxSpelling) continue;
    std::string bytes;
    EncodeUtf8(spelling, bytes);
    std::fprintf(stderr,
                 "lirno-convert: warning: the saved spelling '%s' of %s is "
                 "longer than three characters: it is written for its "
                 "letter, but never read as it\n",
                 bytes.c_str(), SettingsStore::RuleKey(k).toUtf8().constData());
  }
}

}  // namespace

int RunConverter(const Options& options) {
  if (options.listLatinSchemes) {
    const std::string list = LatinSchemesText();
    if (std::fputs(list.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "lirno-convert: write error: %s\n",
                   std::strerror(errno != 0 ? errno : EIO));
      return kExitFailure;
    }
    return kExitOk;
  }
#ifdef __GLIBC__
  // The dictionary stage's threads would each get a heap of their own,
  // which keeps what they free; a few shared heaps keep the peak memory
  // near what the blocks in flight need.
  mallopt(M_ARENA_MAX, 4);
#endif
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  TextCodec from;
  TextCodec to;
  const bool detect = IsAutoEncoding(options.from);
  if (!detect && !from.open(options.from))
    return ReportUsageError("unknown encoding '" + options.from + "'");
  if (!to.open(options.to))
    return ReportUsageError("unknown encoding '" + options.to + "'");

  // The same table as the window's startup: the saved spellings, then the
  // defaults; the store is only read.
  const SettingsStore store;
  RuleTable rules;
  if (!options.defaultRules) LoadRules(rules, store);
  rules.SetDefaultRules(0);
  for (const RuleOption& rule : options.rules)
    rules.SetLatinRule(rule.letter, rule.spelling);
  WarnAboutLongSpellings(rules);

  // The default runs the dictionary stage after the rule chain when Check
  // Spelling and the stage are on and a dictionary is found. A dictionary
  // that the user named must load before anything is read; the system's
  // loads while the first block is read and translated.
  Stage stage = options.stage;
  if (stage == Stage::kFull && (!options.spellOn || !options.dictionaryOn))
    stage = Stage::kAll;
  const bool wanted = stage == Stage::kFull || stage == Stage::kDictionary;
  DictionaryStage dictionary;
  std::string error;
  bool loaded = false;
  std::thread loading;
  if (wanted) {
    // The first use of a dictionary compiles its lexicon, which takes a few
    // seconds: a user at a terminal hears why.
    if (isatty(STDERR_FILENO))
      dictionary.SetProgress([](std::string_view line) {
        std::fprintf(stderr, "lirno-convert: %.*s\n",
                     static_cast<int>(line.size()), line.data());
      });
    std::string path = options.dictionaryPath;
    if (path.empty()) {
      path = store.Read(settings::kDictionaryPath)
                 .value_or(QString())
                 .toStdString();
    }
    if (!path.empty()) {
      if (!dictionary.Load(path, error)) {
        return ReportUsageError("the dictionary '" + path +
                                "' cannot be loaded: " + error);
      }
      loaded = true;
    } else {
      loading = std::thread([&] { loaded = dictionary.Load({}, error); });
    }
  }
  // Without a dictionary the stage leaves every word; the user hears of it
  // once.
  const auto awaitDictionary = [&]() -> DictionaryStage* {
    if (loading.joinable()) {
      loading.join();
      if (!loaded) {
        std::fprintf(stderr,
                     "lirno-convert: %s (the package hunspell-ru provides "
                     "it): converting without the dictionary stage\n",
                     error.c_str());
      }
    }
    return loaded ? &dictionary : nullptr;
  };

  Converter converter(
      options, rules, detect ? nullptr : &from, to, stage,
      wanted ? DictionarySource(awaitDictionary) : DictionarySource(),
      BlockSize(wanted));
  // Memory that cannot be had ends the conversion with a message; what has
  // been written stays.
  int status = kExitFailure;
  try {
    status = converter.run();
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fprintf(stderr, "lirno-convert: out of memory\n");
  }
  awaitDictionary();
  return status;
}

}  // namespace lirno::cli
