// The extension module lirno._lirno: liblirno's translators for Python,
// with the interpreter's lock released while they work. The package's
// __init__.py gives them their public face.
#include <lirno.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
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
// dictionary changed, its start and length in characters and the rules'
// word.
using Change = std::tuple<std::size_t, std::size_t, std::string>;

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
      std::string(change->rules, change->rules_length));
  return 0;
}

class Translator {
 public:
  Translator(const std::string& stage, const std::string& direction,
             bool spelling, bool dictionary,
             const std::optional<std::string>& dictionaryPath, bool keepLinks,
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
    for (const auto& [start, length, rules] : out.changes)
      changes.append(py::make_tuple(start, length, Str(rules)));
    return py::make_tuple(Str(out.text), changes);
  }

  // Translates each text as a text of its own, on up to `threads` threads
  // (0: one a core), the interpreter's lock released. The threads read the
  // texts' own UTF-8 (the strs are held meanwhile) and hand back the
  // library's buffers, so that the lock is held only to make the strs.
  py::list translateMany(const py::iterable& texts, unsigned threads) const {
    std::vector<py::object> held;
    std::vector<std::string_view> inputs;
    for (const py::handle& text : texts) {
      held.push_back(py::reinterpret_borrow<py::object>(text));
      inputs.push_back(Utf8View(text));
    }
    struct Result {
      char* text = nullptr;
      std::size_t length = 0;
      lirno_status status = LIRNO_OK;
    };
    std::vector<Result> results(inputs.size());
    const auto freeAll = [&] {
      for (Result& result : results)
        lirno_free(std::exchange(result.text, nullptr));
    };
    std::string message;
    {
      py::gil_scoped_release released;
      if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
      threads = static_cast<unsigned>(std::min<std::size_t>(
          threads, std::max<std::size_t>(1, inputs.size())));
      std::atomic<std::size_t> next{0};
      std::atomic<bool> failed{false};
      const auto work = [&] {
        for (std::size_t i = next++; i < inputs.size() && !failed; i = next++) {
          Result& r = results[i];
          r.status = lirno_translate(m_translator.get(), inputs[i].data(),
                                     inputs[i].size(), &r.text, &r.length);
          if (r.status != LIRNO_OK && !failed.exchange(true))
            message =
                "text " + std::to_string(i) + ": " + lirno_error_message();
        }
      };
      std::vector<std::thread> pool;
      for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
      work();
      for (std::thread& thread : pool) thread.join();
    }
    for (const Result& result : results) {
      if (result.status == LIRNO_ERROR_MEMORY) {
        freeAll();
        throw std::bad_alloc();
      }
      if (result.status != LIRNO_OK) {
        freeAll();
        throw py::value_error(message);
      }
    }
    py::list out(results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
      PyObject* text = PyUnicode_DecodeUTF8(
          results[i].text, static_cast<Py_ssize_t>(results[i].length),
          "strict");
      lirno_free(std::exchange(results[i].text, nullptr));
      if (text == nullptr) {
        freeAll();
        throw py::error_already_set();
      }
      PyList_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(i), text);
    }
    return out;
  }

 private:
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
                    const std::optional<std::string>&, bool, const std::string&,
                    const std::map<int, std::string>&>(),
           py::arg("stage"), py::arg("direction"), py::arg("spelling"),
           py::arg("dictionary"), py::arg("dictionary_path"),
           py::arg("keep_links"), py::arg("latin_scheme"), py::arg("letters"))
      .def_property_readonly("has_dictionary", &Translator::hasDictionary)
      .def("translate", &Translator::translate, py::arg("text"))
      .def("explain", &Translator::explain, py::arg("text"))
      .def("translate_many", &Translator::translateMany, py::arg("texts"),
           py::arg("threads") = 0u);
}
