// The readings the user chose for words of the output: for this session,
// or taught for good in the personal word list.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "dictionary/taught_words.h"

namespace lirno {

// Holds the taught words of the word list and the choices of the session
// on top of them. A choice lasts while the program runs; teaching writes
// the list. No widgets.
class WordChoices {
  Q_DECLARE_TR_FUNCTIONS(lirno::WordChoices)

 public:
  // The word list's file; read at once.
  explicit WordChoices(QString file);

  // The words the next translation comes out with (nullptr: none).
  std::shared_ptr<const TaughtWords> taught() const { return m_taught; }

  // The Latin word comes out as the reading (nothing: as typed) for the
  // rest of the session, unless the list is read again.
  void choose(const std::u32string& latin,
              std::optional<std::u32string> reading);
  // The session's choice of the word (an outer nothing: none).
  std::optional<std::optional<std::u32string>> choice(
      const std::u32string& latin) const;
  // Takes the session's choice of the word back (nothing: none).
  void restore(const std::u32string& latin,
               std::optional<std::optional<std::u32string>> choice);

  // Writes the word into the list as the reading (nothing: as typed),
  // merged with the file as it is now, and reads the list again. Returns
  // "" or why the file could not be written.
  QString teach(const std::u32string& latin,
                const std::optional<std::u32string>& reading);

  // Reads the list again.
  void reload();

 private:
  void compose();

  QString m_file;
  std::string m_listed;  // the list's text as last read
  std::map<std::u32string, std::optional<std::u32string>> m_session;
  std::shared_ptr<const TaughtWords> m_taught;
};

}  // namespace lirno
