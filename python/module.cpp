// The extension module lirno._lirno: liblirno's translators for Python,
// with the interpreter's lock released while they work. The package's
// __init__.py gives them their public face.
#include <lirno.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

// Raises the Python exception that fits a failed call: OSError for a
// dictionary that cannot be loaded, MemoryError, else ValueError.
void Check(lirno_status status) {
  switch (status) {
    case LIRNO_OK:
      return;
    case LIRNO_ERROR_DICTIONARY:
      PyErr_SetString(PyExc_OSError, lirno_error_message());
      throw py::error_already_set();
    case LIRNO_ERROR_MEMORY:
      throw std::bad_alloc();
    default:
      throw py::value_error(lirno_error_message());
  }
}

// The UTF-8 of a str, kept by the str itself; a lone surrogate raises
// UnicodeEncodeError.
std::string_view Utf8View(const py::handle& text) {
  if (!PyUnicode_Check(text.ptr())) {
    throw py::type_error(
        "expected str, got " +
        std::string(py::str(py::type::of(text).attr("__name__"))));
  }
  Py_ssize_t size = 0;
  const char* bytes = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  if (bytes == nullptr) throw py::error_already_set();
  return {bytes, static_cast<std::size_t>(size)};
}

std::string Utf8(const py::handle& text) { return std::string(Utf8View(text)); }

py::str Str(const std::string& bytes) {
  PyObject* text = PyUnicode_DecodeUTF8(
      bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "strict");
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

template <typename Name, typename Value>
Value Choose(const std::map<std::string, Value>& choices,
             const std::string& what, const Name& name) {
  const auto found = choices.find(name);
  if (found != choices.end()) return found->second;
  std::string known;
  for (const auto& [key, value] : choices)
    known += (known.empty() ? "" : ", ") + key;
  throw py::value_error("unknown " + what + " '" + name + "' (" + known + ")");
}

// What one translation gives with explain: the text and, for each word the
// dictionary changed, its start and length in characters, the rules' word
// and the runner-up reading.
using Change = std::tuple<std::size_t, std::size_t, std::string, std::string>;

struct Explained {
  std::string text;
  std::vector<Change> changes;
};

int WriteExplained(void* context, const char* text, std::size_t length) {
  static_cast<Explained*>(context)->text.append(text, length);
  return 0;
}

int AddChange(void* context, const lirno_change* change) {
  static_cast<Explained*>(context)->changes.emplace_back(
      change->char_start, change->char_length,
      std::string(change->rules, change->rules_length),
      std::string(change->runner_up, change->runner_up_length));
  return 0;
}

class Translator {
 public:
  Translator(const std::string& stage, const std::string& direction,
             bool spelling, bool dictionary,
             const std::optional<std::string>& dictionaryPath, bool keepLinks,
             bool keepLoneBrackets, bool fixLayout, bool keepEnglish,
             const std::string& latinScheme,
             const std::map<int, std::string>& letters) {
    static const std::map<std::string, lirno_stage> kStages = {
        {"full", LIRNO_STAGE_FULL},
        {"all", LIRNO_STAGE_ALL},
        {"guard", LIRNO_STAGE_GUARD},
        {"transliterate", LIRNO_STAGE_TRANSLITERATE},
        {"correct", LIRNO_STAGE_CORRECT},
        {"dictionary", LIRNO_STAGE_DICTIONARY}};
    static const std::map<std::string, lirno_direction> kDirections = {
        {"both", LIRNO_DIRECTION_BOTH},
        {"cyrillic", LIRNO_DIRECTION_CYRILLIC},
        {"latin", LIRNO_DIRECTION_LATIN}};
    lirno_options* raw = nullptr;
    Check(lirno_options_new(&raw));
    const std::unique_ptr<lirno_options, decltype(&lirno_options_free)> options(
        raw, lirno_options_free);
    Check(lirno_options_set_stage(raw, Choose(kStages, "stage", stage)));
    Check(lirno_options_set_direction(
        raw, Choose(kDirections, "direction", direction)));
    Check(lirno_options_set_spelling(raw, spelling));
    Check(lirno_options_set_dictionary(
        raw, dictionary, dictionaryPath ? dictionaryPath->c_str() : nullptr));
    Check(lirno_options_set_keep_links(raw, keepLinks));
    Check(lirno_options_set_keep_lone_brackets(raw, keepLoneBrackets));
    Check(lirno_options_set_fix_layout(raw, fixLayout));
    Check(lirno_options_set_keep_english(raw, keepEnglish));
    Check(lirno_options_set_latin_scheme(raw, latinScheme.c_str()));
    for (const auto& [letter, spelling] : letters)
      Check(lirno_options_set_letter(raw, letter, spelling.c_str()));
    lirno_status status;
    lirno_translator* made = nullptr;
    {
      // Loading the dictionary takes a while: other threads may run.
      py::gil_scoped_release released;
      status = lirno_translator_new(raw, &made);
    }
    Check(status);
    m_translator.reset(made);
  }

  bool hasDictionary() const {
    return lirno_translator_has_dictionary(m_translator.get()) != 0;
  }

  py::str translate(const py::handle& text) const {
    const std::string bytes = Utf8(text);
    std::string result;
    lirno_status status;
    {
      py::gil_scoped_release released;
      status = translateBytes(bytes, result);
    }
    Check(status);
    return Str(result);
  }

  py::tuple explain(const py::handle& text) const {
    const std::string bytes = Utf8(text);
    Explained out;
    lirno_status status;
    {
      py::gil_scoped_release released;
      lirno_stream* stream = nullptr;
      status = lirno_stream_new(m_translator.get(), WriteExplained, AddChange,
                                &out, &stream);
      if (status == LIRNO_OK)
        status = lirno_stream_feed(stream, bytes.data(), bytes.size());
      if (status == LIRNO_OK) status = lirno_stream_finish(stream);
      lirno_stream_free(stream);
    }
    Check(status);
    py::list changes;
    for (const auto& [start, length, rules, runnerUp] : out.changes)
      changes.append(py::make_tuple(start, length, Str(rules), Str(runnerUp)));
    return py::make_tuple(Str(out.text), changes);
  }

  // Translates each text as a text of its own, on `threads` threads (0:
  // one a core) that never take the interpreter's lock. This thread hands
  // them each text's own UTF-8 (the strs are held meanwhile) and makes the
  // strs of the results in order as they come, taking the lock only for
  // that, so that its work overlaps theirs.
  py::list translateMany(const py::iterable& texts, unsigned threads) const {
    std::vector<py::object> held;
    for (const py::handle& text : texts)
      held.push_back(py::reinterpret_borrow<py::object>(text));
    const std::size_t n = held.size();
    if (threads == 0)
      threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(
        std::min<std::size_t>(threads, std::max<std::size_t>(1, n)));
    Batch batch(n);
    std::vector<std::thread> pool;
    // However this thread leaves, the others stop first.
    struct Joiner {
      Batch& batch;
      std::vector<std::thread>& pool;
      ~Joiner() {
        batch.stop = true;
        batch.ready.store(batch.inputs.size());
        for (std::thread& thread : pool) thread.join();
        batch.freeAll();
      }
    } joiner{batch, pool};
    for (unsigned t = 0; t < threads; ++t)
      pool.emplace_back([this, &batch] { translateBatch(batch); });

    // The texts' UTF-8, handed over a stretch at a time.
    constexpr std::size_t kStretch = 256;
    for (std::size_t i = 0; i < n; ++i) {
      batch.inputs[i] = Utf8View(held[i]);
      if ((i + 1) % kStretch == 0) batch.ready.store(i + 1);
    }
    batch.ready.store(n);

    py::list out(n);
    for (std::size_t made = 0; made < n && !batch.failed;) {
      const std::size_t done = batch.donePrefix(made);
      if (done == made) {
        // Waits for a stretch of results, up to the one that wakes it (the
        // timeout only guards against a wake-up before the wait).
        const std::size_t target = std::min(n - 1, made + kStretch - 1);
        py::gil_scoped_release released;
        batch.awaited.store(target);
        std::unique_lock lock(batch.mutex);
        batch.changed.wait_for(lock, std::chrono::milliseconds(5), [&] {
          return batch.failed || batch.doneAt(target);
        });
        continue;
      }
      for (; made < done; ++made) {
        Result& result = batch.results[made];
        PyObject* text = PyUnicode_DecodeUTF8(
            result.text, static_cast<Py_ssize_t>(result.length), "strict");
        lirno_free(std::exchange(result.text, nullptr));
        if (text == nullptr) throw py::error_already_set();
        PyList_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(made), text);
      }
    }
    if (batch.failed) {
      if (batch.failure == LIRNO_ERROR_MEMORY) throw std::bad_alloc();
      throw py::value_error(batch.message);
    }
    return out;
  }

 private:
  // One text's result: the library's buffer.
  struct Result {
    char* text = nullptr;
    std::size_t length = 0;
  };

  // The work of one translate_many call, shared by its threads.
  struct Batch {
    explicit Batch(std::size_t n) : inputs(n), results(n), done(n) {}

    // Whether result i is in (and may be read).
    bool doneAt(std::size_t i) const {
      return i >= done.size() || done[i].load();
    }
    // The end of the run of results in from `from` on.
    std::size_t donePrefix(std::size_t from) const {
      while (from < done.size() && doneAt(from)) ++from;
      return from;
    }
    void freeAll() {
      for (Result& result : results)
        lirno_free(std::exchange(result.text, nullptr));
    }

    std::vector<std::string_view> inputs;
    std::atomic<std::size_t> ready{0};  // inputs[0, ready) are set
    std::atomic<std::size_t> next{0};   // the next text to take
    std::vector<Result> results;
    std::vector<std::atomic<bool>> done;
    std::atomic<bool> stop{false};
    // The result that the maker of the strs waits for.
    std::atomic<std::size_t> awaited{0};
    std::mutex mutex;  // for the waits on `changed`, and the failure
    std::condition_variable changed;
    std::atomic<bool> failed{false};
    lirno_status failure = LIRNO_OK;
    std::string message;
  };

  // One thread's share: the next text that nobody has taken, until none is
  // left or the work stops.
  void translateBatch(Batch& batch) const {
    const std::size_t n = batch.inputs.size();
    for (std::size_t i; !batch.stop && (i = batch.next++) < n;) {
      while (batch.ready.load() <= i) {
        if (batch.stop) return;
        std::this_thread::yield();
      }
      if (batch.stop) return;
      Result& result = batch.results[i];
      const lirno_status status =
          lirno_translate(m_translator.get(), batch.inputs[i].data(),
                          batch.inputs[i].size(), &result.text, &result.length);
      if (status != LIRNO_OK) {
        std::lock_guard lock(batch.mutex);
        if (!batch.failed) {
          batch.failed = true;
          batch.failure = status;
          batch.message =
              "text " + std::to_string(i) + ": " + lirno_error_message();
        }
        batch.stop = true;
        batch.changed.notify_all();
        return;
      }
      batch.done[i].store(true);
      if (batch.awaited.load() == i) {
        // The maker of the strs waits for this one: the lock makes sure it
        // is waiting or has not yet looked.
        { std::lock_guard lock(batch.mutex); }
        batch.changed.notify_all();
      }
    }
  }

  lirno_status translateBytes(const std::string& bytes,
                              std::string& result) const {
    char* memory = nullptr;
    std::size_t length = 0;
    const lirno_status status = lirno_translate(
        m_translator.get(), bytes.data(), bytes.size(), &memory, &length);
    if (status == LIRNO_OK) result.assign(memory, length);
    lirno_free(memory);
    return status;
  }

  struct Free {
    void operator()(lirno_translator* t) const { lirno_translator_free(t); }
  };
  std::unique_ptr<lirno_translator, Free> m_translator;
};

}  // namespace

PYBIND11_MODULE(_lirno, m) {
  m.doc() = "liblirno's translators; use the package lirno instead.";
  m.attr("version") = lirno_version();
  py::class_<Translator>(m, "Translator")
      .def(py::init<const std::string&, const std::string&, bool, bool,
                    const std::optional<std::string>&, bool, bool, bool, bool,
                    const std::string&, const std::map<int, std::string>&>(),
           py::arg("stage"), py::arg("direction"), py::arg("spelling"),
           py::arg("dictionary"), py::arg("dictionary_path"),
           py::arg("keep_links"), py::arg("keep_lone_brackets"),
           py::arg("fix_layout"), py::arg("keep_english"),
           py::arg("latin_scheme"), py::arg("letters"))
      .def_property_readonly("has_dictionary", &Translator::hasDictionary)
      .def("translate", &Translator::translate, py::arg("text"))
      .def("explain", &Translator::explain, py::arg("text"))
      .def("translate_many", &Translator::translateMany, py::arg("texts"),
           py::arg("threads") = 0u);
}
