#include "ui/word_choices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/text.h"
#include "textio/atomic_write.h"

namespace lirno {
namespace {

// The list's text: empty when there is no list yet, nothing when it is
// there but cannot be read.
std::optional<std::string> ReadList(const QString& file) {
  QFile list(file);
  if (!list.exists()) return std::string();
  if (!list.open(QIODevice::ReadOnly)) return std::nullopt;
  return list.readAll().toStdString();
}

}  // namespace

WordChoices::WordChoices(QString file) : m_file(std::move(file)) { reload(); }

void WordChoices::reload() {
  m_listed = ReadList(m_file).value_or(std::string());
  compose();
}

void WordChoices::compose() {
  TaughtWords words = TaughtWords::Parse(m_listed);
  for (const auto& [latin, reading] : m_session) words.Set(latin, reading);
  m_taught = words.Empty()
                 ? nullptr
                 : std::make_shared<const TaughtWords>(std::move(words));
}

void WordChoices::choose(const std::u32string& latin,
                         std::optional<std::u32string> reading) {
  m_session.insert_or_assign(ToLower(latin), std::move(reading));
  compose();
}

std::optional<std::optional<std::u32string>> WordChoices::choice(
    const std::u32string& latin) const {
  const auto at = m_session.find(ToLower(latin));
  if (at == m_session.end()) return std::nullopt;
  return at->second;
}

void WordChoices::restore(const std::u32string& latin,
                          std::optional<std::optional<std::u32string>> choice) {
  if (choice) {
    m_session.insert_or_assign(ToLower(latin), std::move(*choice));
  } else {
    m_session.erase(ToLower(latin));
  }
  compose();
}

QString WordChoices::teach(const std::u32string& latin,
                           const std::optional<std::u32string>& reading) {
  // The file as it is now: the user may have edited it meanwhile.
  const std::optional<std::string> listed = ReadList(m_file);
  if (!listed) return tr("it cannot be read");
  const std::optional<std::string> text =
      WithTaughtWord(*listed, latin, reading);
  if (!text)
    return tr("it cannot hold \"%1\"").arg(QString::fromStdU32String(latin));
  QDir().mkpath(QFileInfo(m_file).absolutePath());
  const WriteResult written =
      WriteFileAtomically(m_file, QByteArray::fromStdString(*text));
  if (!written.ok) return written.error;
  // The list speaks for the word from now on.
  m_session.erase(ToLower(latin));
  reload();
  return {};
}

}  // namespace lirno
