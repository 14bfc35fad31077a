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
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/line_cutter.h"
#include "cli/text_codec.h"
#include "core/rule_table.h"
#include "core/utf8.h"
#include "dictionary/dictionary_stage.h"
#include "dictionary/english_words.h"
#include "dictionary/lexicon.h"
#include "dictionary/taught_words.h"
#include "settings/settings_store.h"
#include "settings/stored_rules.h"
#include "textio/encoding_guess.h"
#include "translation/blocks.h"
#include "translation/english_runs.h"
#include "translation/pipeline.h"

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

// The characters of a block's translation that the dictionary stage takes
// at a time.
constexpr std::size_t kResolveSlice = std::size_t{1} << 16;

void Report(std::FILE* messages, const std::string& name,
            const std::string& message) {
  std::fprintf(messages, "lirno-convert: %s: %s\n", name.c_str(),
               message.c_str());
}

// Whether the stage ends with the dictionary stage, which the second half
// of the conversion runs.
bool ForDictionary(Stage stage) {
  return stage == Stage::kFull || stage == Stage::kDictionary;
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
  // With the blocks translated on several threads: done when the block's
  // result is ready, and then, in UTF-8 output, the result's bytes when
  // every character could be encoded.
  std::shared_future<void> translated;
  std::string bytes;
  bool encoded = false;
};

// The text of one input on its way through the chosen stage, in pieces cut
// after line breaks: the byte-order mark, the records of -z, and the scan
// state that crosses each cut.
class InputText {
 public:
  // A new input begins. With `dictionary`, the translation's pieces become
  // segments for the dictionary stage. The lexicon (null: none) repairs the
  // words typed on the wrong layout.
  void reset(const Options& options, const RuleTable& rules, Stage stage,
             DictionaryStage* lexicon) {
    m_options = &options;
    m_rules = &rules;
    m_stage = stage;
    m_lexicon = lexicon;
    m_first = true;
    m_keepMark = true;
    m_recordOpen = false;
    startText();
  }

  // Whether a byte-order mark at the start goes out: not when the output
  // encoding cannot write it.
  void keepMark(bool keep) { m_keepMark = keep; }

  // Takes up the input at a block that starts right after a line break, on
  // a text of its own while the blocks before it are translated elsewhere:
  // `first` for the input's first block, `recordOpen` as the blocks before
  // left it, and the start that the scanner found.
  void resume(const Options& options, const RuleTable& rules, Stage stage,
              DictionaryStage* lexicon, bool first, bool keepMark,
              bool recordOpen, const BlockStart& start) {
    reset(options, rules, stage, lexicon);
    m_first = first;
    m_keepMark = keepMark;
    m_recordOpen = recordOpen;
    if (start.textStart) return;
    m_newText = false;
    lirno::Options translation = m_options->translation;
    translation.stage = m_stage;
    m_half.emplace(*m_rules, translation, m_stage == Stage::kFull, start,
                   m_lexicon);
  }

  // The block ends right after a line break, and the input goes on: the
  // stages write all they hold, which the next block does not need.
  void endBlock(Block& block) {
    m_block = &block;
    const std::size_t before = block.result.size();
    m_half->Finish(block.result);
    if (ForDictionary(m_stage)) addSegment(before, block.result.size(), false);
  }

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
    lirno::Options translation = m_options->translation;
    translation.stage = m_stage;
    m_half.emplace(*m_rules, translation, m_stage == Stage::kFull, m_lexicon);
  }

  // The text ends: the stages that hold back characters write them.
  void finishText(std::u32string& out) {
    const std::size_t before = out.size();
    m_half->Finish(out);
    if (ForDictionary(m_stage)) addSegment(before, out.size(), true);
  }

  void piece(std::u32string_view text, std::u32string& out) {
    const std::size_t before = out.size();
    m_half->Feed(text, out);
    if (ForDictionary(m_stage)) addSegment(before, out.size(), false);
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
    SpanQueue& spans = m_half->Spans();
    for (std::u32string& span : spans)
      m_block->spans.push_back(std::move(span));
    spans.clear();
  }

  const Options* m_options = nullptr;
  const RuleTable* m_rules = nullptr;
  Stage m_stage = Stage::kAll;
  DictionaryStage* m_lexicon = nullptr;
  Block* m_block = nullptr;
  bool m_first = true;
  bool m_keepMark = true;
  bool m_recordOpen = false;
  bool m_newText = true;
  std::optional<RuleHalf> m_half;
};

// The blocks between the two halves of the conversion when they run on
// two threads or more: at most `depth` wait, so that memory stays bounded.
template <typename Item>
class BlockQueue {
 public:
  explicit BlockQueue(std::size_t depth) : m_depth(depth) {}

  // Waits for room and adds the block; false, leaving the block, when the
  // taker has stopped.
  bool put(Item&& block) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock,
                   [&] { return m_stopped || m_blocks.size() < m_depth; });
    if (m_stopped) return false;
    m_blocks.push_back(std::move(block));
    m_changed.notify_all();
    return true;
  }

  // Waits for the next block.
  Item take() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_blocks.empty(); });
    Item block = std::move(m_blocks.front());
    m_blocks.pop_front();
    m_changed.notify_all();
    return block;
  }

  // Takes the blocks that wait.
  std::deque<Item> drain() {
    std::lock_guard lock(m_mutex);
    return std::move(m_blocks);
  }

  // The taker takes no more: a waiting put returns false.
  void stop() {
    std::lock_guard lock(m_mutex);
    m_stopped = true;
    m_changed.notify_all();
  }

 private:
  const std::size_t m_depth;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Item> m_blocks;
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
            DictionarySource dictionary, std::size_t block, unsigned threads,
            const Streams& streams)
      : m_streams(streams),
        m_options(options),
        m_rules(rules),
        m_from(from),
        m_to(to),
        m_stage(stage),
        m_dictionarySource(std::move(dictionary)),
        m_block(block) {
    lirno::Options translation = options.translation;
    translation.stage = stage;
    // Blocks that start after a line break are translated on all the
    // threads, where the text allows it. The dictionary stage finds the
    // words of its large blocks on all cores by itself, and its blocks
    // take too much memory to have many in flight: with it, the rule chain
    // runs on the reading thread.
    if (threads != 1 && !m_dictionarySource &&
        TranslatesInBlocks(rules, translation))
      m_pool = std::make_unique<WorkPool>(threads);
    m_input = DictionaryInputFor(rules, translation);
  }

  int run() {
    lirno::Options translation = m_options.translation;
    translation.stage = m_stage;
    if ((translation.fixLayout || translation.keepEnglish) &&
        m_dictionarySource) {
      // The rule half repairs the wrong layout's words and tells the English
      // words to keep with the dictionary, which must be in before the
      // first block is translated. The English words load meanwhile.
      std::future<const EnglishWords*> english;
      if (translation.keepEnglish)
        english = std::async(std::launch::async, InstalledEnglishWords);
      m_dictionary = m_dictionarySource();
      m_dictionaryAsked = true;
      if (english.valid()) english.wait();
      if (RepairsLayout(translation, m_dictionary) ||
          KeptEnglishWords(translation, m_dictionary) != nullptr) {
        m_lexicon = m_dictionary;
        m_input = DictionaryInputFor(m_rules, translation, m_lexicon);
      }
    }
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
    std::FILE* stream =
        standardInput ? m_streams.in : std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
      Report(m_streams.err, name, std::strerror(errno));
      return Outcome::kInputFailed;
    }
    const Outcome outcome = m_pool ? convertInBlocks(stream, name)
                            : m_dictionarySource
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
    BlockQueue<Block> queue(1);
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

  // The blocks of the input on the pool's threads: this thread takes them
  // in order, resolves them with the dictionary and writes them, while the
  // reading thread reads, decodes and hands out the blocks after them.
  Outcome convertInBlocks(std::FILE* stream, const std::string& name) {
    startInput(stream);
    BlockQueue<std::unique_ptr<Block>> queue(2 * m_pool->Threads() + 2);
    // Waits for the block's translation; what it threw is thrown here.
    const auto translated = [](Block& block) {
      if (block.translated.valid()) block.translated.get();
    };
    std::exception_ptr readFailure;
    std::thread reader([&] {
      std::unique_ptr<Block> block;
      try {
        for (bool last = false; !last;) {
          block = std::make_unique<Block>();
          readBlock(*block);
          last = block->last;
          if (!queue.put(std::move(block))) break;
        }
      } catch (const std::bad_alloc&) {
        readFailure = std::current_exception();
      }
      // A block that is not written may still be being translated.
      if (m_lastTranslated.valid()) m_lastTranslated.wait();
      if (readFailure) {
        block = std::make_unique<Block>();
        block->last = true;
        queue.put(std::move(block));
      }
    });
    Outcome outcome = Outcome::kDone;
    std::exception_ptr writeFailure;
    try {
      for (;;) {
        std::unique_ptr<Block> block = queue.take();
        translated(*block);
        outcome = writeBlock(*block, name);
        if (outcome != Outcome::kDone || block->last) break;
      }
    } catch (const std::bad_alloc&) {
      writeFailure = std::current_exception();
    }
    queue.stop();
    reader.join();
    // No translation may outlive its block.
    for (std::unique_ptr<Block>& block : queue.drain()) {
      if (block->translated.valid()) block->translated.wait();
    }
    if (m_lastTranslated.valid()) m_lastTranslated.wait();
    if (writeFailure) std::rethrow_exception(writeFailure);
    if (readFailure) std::rethrow_exception(readFailure);
    return outcome;
  }

  // Translates the block that readBlock has decoded: at once on one thread,
  // or on the pool, each block that starts after a line break from what
  // the scanner finds. `end`: the input ends with the block; `fault`: it
  // ends before the fault of the block.
  void translateBlock(Block& block, bool end, bool fault) {
    if (!m_pool) {
      // Room for the translation at once: grown by doubling, the string of
      // a block cut within a long line would hold up to twice its size.
      block.result.reserve(block.chars.size() + block.chars.size() / 4);
      m_text.translate(block, end);
      if (fault) m_text.finish(block);
      // The second half needs only the translation.
      block.chars = std::u32string();
      return;
    }
    // The byte-order mark is no part of the text.
    std::u32string_view text = block.chars;
    const bool first = m_firstBlock;
    m_firstBlock = false;
    if (first && !text.empty() && text.front() == kByteOrderMark)
      text.remove_prefix(1);
    const BlockStart start = m_scanner.Next(text);
    const bool recordOpen = m_recordOpen;
    if (m_options.nullData) {
      const std::size_t nul = text.rfind(U'\0');
      m_recordOpen = nul != std::u32string_view::npos
                         ? nul + 1 < text.size()
                         : m_recordOpen || !text.empty();
    }
    // A block that starts within a line goes on with the text of the one
    // before, once that one is done.
    std::shared_ptr<InputText> input;
    if (m_continued) {
      m_lastTranslated.wait();
      input = m_continued;
    } else {
      input = std::make_shared<InputText>();
      input->resume(m_options, m_rules, m_stage, m_lexicon, first, m_keepMark,
                    recordOpen, start);
    }
    const char32_t back = block.chars.empty() ? 0 : block.chars.back();
    const bool lineEnd =
        back == U'\n' ||
        (m_options.nullData && !block.chars.empty() && back == U'\0');
    const bool goesOn = !end && !fault && !lineEnd;
    m_continued = goesOn ? input : nullptr;
    Block* target = &block;
    // UTF-8 is encoded on the block's thread too: it carries nothing from
    // one block to the next.
    const bool utf8 = m_outputCodec.isUtf8();
    const auto job = [input, target, end, fault, goesOn, utf8] {
      input->translate(*target, end);
      if (fault) {
        input->finish(*target);
      } else if (!end && !goesOn) {
        input->endBlock(*target);
      }
      target->chars = std::u32string();
      if (utf8 && target->segments.empty()) {
        target->encoded = EncodeUtf8(target->result, target->bytes) == kUtf8Ok;
        // What is no longer needed is freed on the thread that made it.
        if (target->encoded) {
          target->result = std::u32string();
        } else {
          target->bytes = std::string();
        }
      }
    };
    m_lastTranslated = m_pool->Submit(job).share();
    block.translated = m_lastTranslated;
  }

  void startInput(std::FILE* stream) {
    m_stream = stream;
    m_pending.clear();
    m_text.reset(m_options, m_rules, m_stage, m_lexicon);
    m_offset = 0;
    m_searched = 0;
    m_started = false;
    m_scanner = BlockScanner(m_options.nullData);
    m_firstBlock = true;
    m_recordOpen = false;
    m_continued = nullptr;
    m_lastTranslated = {};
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
        m_outputCodec = *block.output;
        m_keepMark = !block.output->encodedChar(kByteOrderMark).empty();
        m_text.keepMark(m_keepMark);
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
        translateBlock(block, false, true);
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
      translateBlock(block, end, false);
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
    if (block.encoded) {
      // UTF-8 carries no state to end with the text.
      if (!write(block.bytes)) return Outcome::kWriteFailed;
    } else if (!result->empty() || block.last) {
      const Outcome written = encodeAndWrite(*result, block.last, name);
      if (written != Outcome::kDone) return written;
    }
    if (!block.message.empty()) Report(m_streams.err, name, block.message);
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
      // In slices, which give the same result as the whole segment: what
      // the stage builds for a piece follows its size, and a block cut
      // within a long line holds a whole MiB.
      std::size_t at = 0;
      do {
        m_pieces->Feed(
            result.substr(segment.start + at,
                          std::min(kResolveSlice, segment.length - at)),
            m_resolved, changes, &m_spans);
        at += kResolveSlice;
      } while (at < segment.length);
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
      std::fwrite(line.data(), 1, line.size(), m_streams.err);
    }
    m_changes.clear();
  }

  // Encodes the text and writes it; `end`: the input ends with it. A
  // character that the encoding cannot represent ends the input: the lines
  // before it still go out. A stateful encoding is back in its initial
  // state at the end of the input and, with -z, before and after each NUL.
  Outcome encodeAndWrite(std::u32string_view text, bool end,
                         const std::string& name) {
    m_bytes.clear();
    std::size_t record = 0;
    const std::size_t bad = encodeRecords(text, record);
    if (bad == kNoFault) {
      if (end) m_output.finishText(m_bytes);
      return write(m_bytes) ? Outcome::kDone : Outcome::kWriteFailed;
    }
    const char32_t c = text[bad];
    const std::size_t lines = lastLineEnd(text.substr(0, bad));
    if (lines > record) {
      m_output.encode(text.substr(record, lines - record), m_bytes);
    }
    m_output.finishText(m_bytes);
    if (!write(m_bytes)) return Outcome::kWriteFailed;
    Report(m_streams.err, name,
           "the result holds " + CodePoint(c) + ", which " + m_output.name() +
               " cannot represent");
    return Outcome::kInputFailed;
  }

  // Encodes the text into m_bytes and returns kNoFault, or the index of the
  // first character that the output cannot represent; then m_bytes holds
  // the records before the one with that character, which starts at
  // `record`.
  std::size_t encodeRecords(std::u32string_view text, std::size_t& record) {
    record = 0;
    if (m_options.nullData) {
      for (std::size_t nul = text.find(U'\0', record);
           nul != std::u32string_view::npos; nul = text.find(U'\0', record)) {
        std::size_t bad =
            m_output.encode(text.substr(record, nul - record), m_bytes);
        if (bad != kNoFault) return record + bad;
        m_output.finishText(m_bytes);
        if (m_output.encode(text.substr(nul, 1), m_bytes) != kNoFault) {
          return nul;
        }
        m_output.finishText(m_bytes);
        record = nul + 1;
      }
    }
    const std::size_t bad = m_output.encode(text.substr(record), m_bytes);
    return bad == kNoFault ? kNoFault : record + bad;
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
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_streams.out) !=
            bytes.size() ||
        std::fflush(m_streams.out) != 0) {
      std::fprintf(m_streams.err, "lirno-convert: write error: %s\n",
                   std::strerror(errno != 0 ? errno : EIO));
      return false;
    }
    return true;
  }

  const Streams m_streams;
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
  bool m_keepMark = true;
  TextCodec m_codec;
  TextCodec m_outputCodec;
  LineCutter m_cutter;
  // With the pool: the blocks' starts, the records of -z, the text that a
  // block cut within a line leaves to the next, and the last translation
  // handed out.
  std::unique_ptr<WorkPool> m_pool;
  BlockScanner m_scanner;
  bool m_firstBlock = true;
  bool m_recordOpen = false;
  std::shared_ptr<InputText> m_continued;
  std::shared_future<void> m_lastTranslated;

  // The second half's state, and buffers kept from one block to the next.
  TextCodec m_output;
  DictionaryStage* m_dictionary = nullptr;
  DictionaryStage m_noDictionary;
  // Repairs the wrong layout, tells the English words to keep.
  DictionaryStage* m_lexicon = nullptr;
  DictionaryInput m_input;
  bool m_dictionaryAsked = false;
  std::optional<DictionaryHalf> m_pieces;
  std::vector<DictionaryChange> m_changes;
  std::size_t m_piecesWritten = 0;  // what m_pieces wrote since it began
  SpanQueue m_spans;
  std::u32string m_resolved;
  std::string m_bytes;
};

// The bytes read at a time: small blocks for the rule chain alone, larger
// ones for the dictionary stage, which searches each block's new words on
// all cores at once; three of them in flight (read, waiting, resolved)
// keep the memory under 64 MB also on text of words that never repeat.
// LIRNO_CONVERT_BLOCK sets another number, for the tests: 1 converts one
// line at a time.
std::size_t BlockSize(bool dictionary) {
  const std::size_t kBlock =
      dictionary ? std::size_t{1} << 18 : std::size_t{1} << 16;
  const char* setting = std::getenv("LIRNO_CONVERT_BLOCK");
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

// The stage that runs: the default runs the dictionary stage after the
// rule chain when Check Spelling and the stage are on.
Stage EffectiveStage(const Options& options) {
  const lirno::Options& translation = options.translation;
  if (translation.stage == Stage::kFull &&
      (!translation.checkSpelling || !translation.dictionaryOn))
    return Stage::kAll;
  return translation.stage;
}

// Converts every input of the options. Memory that cannot be had ends the
// conversion with a message; what has been written stays.
int Convert(const Options& options, Stage stage, const RuleTable& rules,
            const TextCodec* from, const TextCodec& to,
            DictionarySource dictionary, std::size_t block,
            const Streams& streams) {
  Converter converter(options, rules, from, to, stage, std::move(dictionary),
                      block, ThreadCount(options.threads), streams);
  try {
    return converter.run();
  } catch (const std::bad_alloc&) {
    std::fflush(streams.out);
    std::fprintf(streams.err, "lirno-convert: out of memory\n");
    return kExitFailure;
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
  const Stage stage = EffectiveStage(options);
  const bool wanted = ForDictionary(stage);
#ifdef __GLIBC__
  // The dictionary stage's threads would each get a heap of their own,
  // which keeps what they free; a few shared heaps keep the peak memory
  // near what the blocks in flight need. The rule chain's blocks are
  // small: its threads keep heaps of their own (on a few shared ones they
  // wait for each other's locks), and each heap keeps up to 4 MiB that it
  // freed for the next blocks instead of handing it back to the system
  // and taking it again a block later, each time with page faults and
  // with every thread's address cache flushed. Buffers of a block cut in
  // a long line (1 MiB and more) still go back at once.
  if (wanted) {
    mallopt(M_ARENA_MAX, 4);
  } else {
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 4 << 20);
  }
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

  // The user's settings, which are only read.
  const SettingsStore store;

  // A dictionary that the user named must load before anything is read;
  // the system's loads while the first block is read and translated.
  DictionaryStage dictionary;
  // The stage keeps pace with the rule chain, which runs on the reading
  // thread, on the one thread that writes: more threads would only cost
  // processor time, not save any wall time.
  dictionary.SetWordThreads(1);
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
  // The same table as the window's startup: the saved spellings, then the
  // defaults.
  RuleTable rules;
  if (!options.defaultRules) LoadRules(rules, store);
  rules.SetDefaultRules(0);
  for (const RuleOption& rule : options.rules)
    rules.SetLatinRule(rule.letter, rule.spelling);
  WarnAboutLongSpellings(rules);
  // The words the user taught come out as taught where the stage runs.
  // Fix Wrong Layout brings back English words too where the English
  // dictionary is installed; without it, only Russian ones.
  Options converted = options;
  if (wanted)
    converted.translation.taught = LoadTaughtWords(PersonalWordsFile());
  if (converted.translation.fixLayout)
    converted.translation.englishWords = InstalledEnglishWords();
  const int status =
      Convert(converted, stage, rules, detect ? nullptr : &from, to,
              wanted ? DictionarySource(awaitDictionary) : DictionarySource(),
              BlockSize(wanted), {stdin, stdout, stderr});
  awaitDictionary();
  return status;
}

int ConvertStreams(const Options& options, const RuleTable& rules,
                   DictionaryStage* dictionary, std::size_t block,
                   const Streams& streams) {
  const Stage stage = EffectiveStage(options);
  TextCodec from;
  TextCodec to;
  const bool detect = IsAutoEncoding(options.from);
  if ((!detect && !from.open(options.from)) || !to.open(options.to))
    return kExitUsage;
  const bool wanted = ForDictionary(stage);
  return Convert(options, stage, rules, detect ? nullptr : &from, to,
                 wanted ? DictionarySource([dictionary] { return dictionary; })
                        : DictionarySource(),
                 block, streams);
}

}  // namespace lirno::cli
