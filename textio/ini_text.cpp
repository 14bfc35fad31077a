#include "textio/ini_text.h"

#include <QStringEncoder>
#include <algorithm>
#include <vector>

namespace lirno {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

#ifdef Q_OS_WIN
constexpr char kLineEnd[] = "\r\n";
#else
constexpr char kLineEnd[] = "\n";
#endif

// A key or a section name: letters, digits, '_', '-' and '.' as they are,
// '/' as '\', other characters as %XX or %UXXXX.
void AppendKey(const QString& key, QByteArray& out) {
  for (const QChar qc : key) {
    const char16_t c = qc.unicode();
    if (c == u'/') {
      out += '\\';
    } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
               (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' ||
               c == u'.') {
      out += char(c);
    } else if (c <= 0xFF) {
      out += '%';
      out += kHexDigits[c / 16];
      out += kHexDigits[c % 16];
    } else {
      out += "%U";
      for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHexDigits[(c >> shift) & 0xF];
      }
    }
  }
}

// A value's text with the escapes of the format, in double quotes when it
// holds ';', ',' or '=' or starts or ends with a space. Text is UTF-8, but
// a @ByteArray or @Variant value keeps its bytes and escapes those beyond
// ASCII.
void AppendValue(const QString& text, QByteArray& out) {
  const bool asText =
      !text.startsWith(u"@ByteArray(") && !text.startsWith(u"@Variant(");
  const qsizetype start = out.size();
  bool needsQuotes = false;
  bool escapeNextIfDigit = false;
  QStringEncoder toUtf8(QStringEncoder::Utf8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u';' || c == u',' || c == u'=') needsQuotes = true;
    const bool hexDigit = (c >= u'0' && c <= u'9') ||
                          (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    if (escapeNextIfDigit && hexDigit) {
      out += "\\x" + QByteArray::number(c, 16);
      continue;
    }
    escapeNextIfDigit = false;
    switch (c) {
      case u'\0':
        out += "\\0";
        escapeNextIfDigit = true;
        break;
      case u'\a':
        out += "\\a";
        break;
      case u'\b':
        out += "\\b";
        break;
      case u'\f':
        out += "\\f";
        break;
      case u'\n':
        out += "\\n";
        break;
      case u'\r':
        out += "\\r";
        break;
      case u'\t':
        out += "\\t";
        break;
      case u'\v':
        out += "\\v";
        break;
      case u'"':
      case u'\\':
        out += '\\';
        out += char(c);
        break;
      default:
        if (c <= 0x1F || (c >= 0x7F && !asText)) {
          out += "\\x" + QByteArray::number(c, 16);
          escapeNextIfDigit = true;
        } else if (asText) {
          // A surrogate pair goes to the encoder whole.
          const qsizetype length =
              QChar::isHighSurrogate(c) && i + 1 < text.size() ? 2 : 1;
          out += toUtf8(QStringView(text).mid(i, length));
          i += length - 1;
        } else {
          out += char(c);
        }
    }
  }
  if (needsQuotes || (start < out.size() && (out.at(start) == ' ' ||
                                             out.at(out.size() - 1) == ' '))) {
    out.insert(start, '"');
    out += '"';
  }
}

// The text form of one value: text that starts with '@' gets another '@'
// so that it does not read as a typed value.
QString ValueText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:
      return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray:
      return QStringLiteral("@ByteArray(") +
             QString::fromLatin1(value.toByteArray()) + u')';
    default: {
      QString text = value.toString();
      if (text.contains(QChar::Null)) {
        return QStringLiteral("@String(") + text + u')';
      }
      if (text.startsWith(u'@')) text.prepend(u'@');
      return text;
    }
  }
}

void AppendEntry(const QVariant& value, QByteArray& out) {
  const bool list =
      value.typeId() == QMetaType::QStringList ||
      (value.typeId() == QMetaType::QVariantList && value.toList().size() != 1);
  if (!list) {
    AppendValue(ValueText(value), out);
    return;
  }
  const QVariantList items = value.toList();
  if (items.isEmpty()) {
    out += "@Invalid()";
    return;
  }
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (i != 0) out += ", ";
    AppendValue(ValueText(items[i]), out);
  }
}

// A key or a section name as the file spells it, back to its text: %XX and
// %UXXXX escapes, '\\' as '/'.
QString UnescapedKey(QByteArrayView bytes) {
  QString key;
  QByteArray plain;
  const auto flush = [&] {
    key += QString::fromUtf8(plain);
    plain.clear();
  };
  const auto hex = [&bytes](qsizetype at, int digits, char16_t& value) {
    if (at + digits > bytes.size()) return false;
    bool ok = false;
    value = char16_t(bytes.sliced(at, digits).toByteArray().toUInt(&ok, 16));
    return ok;
  };
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    char16_t value = 0;
    if (c == '\\') {
      plain += '/';
    } else if (c == '%' && i + 1 < bytes.size() && bytes[i + 1] == 'U' &&
               hex(i + 2, 4, value)) {
      flush();
      key += QChar(value);
      i += 5;
    } else if (c == '%' && hex(i + 1, 2, value)) {
      flush();
      key += QChar(value);
      i += 2;
    } else {
      plain += c;
    }
  }
  flush();
  return key;
}

// One line of the file, its line end included, as the merge sees it.
struct IniLine {
  enum class Kind { kOther, kBlank, kHeader, kEntry };
  qsizetype begin = 0;
  qsizetype end = 0;  // past the line end
  Kind kind = Kind::kOther;
  QString name;  // the section of a header, the key of an entry
  int block = 0;
  int lastLine = 0;  // an entry continued with '\\' ends on a later line
};

// A section as one stretch of the file: its header (none for the keys
// before the first header), then its lines up to the next header.
struct IniBlock {
  QString section;
  int header = -1;
  int first = 0;  // its first line after the header
  int end = 0;    // past its last line
  std::vector<int> entries;
};

std::vector<IniLine> SplitLines(const QByteArray& file) {
  std::vector<IniLine> lines;
  for (qsizetype at = 0; at < file.size();) {
    qsizetype end = file.indexOf('\n', at);
    end = end < 0 ? file.size() : end + 1;
    IniLine line;
    line.begin = at;
    line.end = end;
    lines.push_back(line);
    at = end;
  }
  return lines;
}

// Reads what each line is, as Qt's settings read the format: a header
// "[Section]" ("[General]" for the keys without a section), an entry
// "key=value", or a comment (from ';') or anything else.
void ReadLines(const QByteArray& file, std::vector<IniLine>& lines,
               std::vector<IniBlock>& blocks) {
  blocks.push_back(IniBlock{});
  for (std::size_t i = 0; i < lines.size(); ++i) {
    IniLine& line = lines[i];
    line.block = int(blocks.size()) - 1;
    line.lastLine = int(i);
    QByteArrayView text(file.constData() + line.begin, line.end - line.begin);
    while (!text.isEmpty() && (text.back() == '\n' || text.back() == '\r')) {
      text.chop(1);
    }
    const QByteArrayView trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
      line.kind = IniLine::Kind::kBlank;
    } else if (trimmed.front() == '[') {
      const qsizetype close = trimmed.indexOf(']');
      const QByteArrayView name =
          trimmed.sliced(1, (close < 0 ? trimmed.size() : close) - 1);
      QString section = UnescapedKey(name);
      if (section.compare(u"general", Qt::CaseInsensitive) == 0) {
        section.clear();
      } else if (section == u"%General") {
        section = QStringLiteral("General");
      }
      line.kind = IniLine::Kind::kHeader;
      line.name = section;
      blocks.back().end = int(i);
      IniBlock block;
      block.section = section;
      block.header = int(i);
      block.first = int(i) + 1;
      blocks.push_back(block);
      line.block = int(blocks.size()) - 1;
    } else if (const qsizetype equals = trimmed.indexOf('=');
               equals > 0 && trimmed.front() != ';' && trimmed.front() != '#' &&
               !trimmed.first(equals).contains(';')) {
      line.kind = IniLine::Kind::kEntry;
      line.name = UnescapedKey(trimmed.first(equals).trimmed());
      blocks.back().entries.push_back(int(i));
      // A value whose line ends in '\\' goes on on the next line.
      while (line.lastLine + 1 < int(lines.size())) {
        const qsizetype tail = text.size() - 1;
        if (tail < 0 || text[tail] != '\\') break;
        qsizetype slashes = 0;
        while (slashes <= tail && text[tail - slashes] == '\\') ++slashes;
        if (slashes % 2 == 0) break;
        ++line.lastLine;
        const IniLine& next = lines[std::size_t(line.lastLine)];
        text = QByteArrayView(file.constData() + next.begin,
                              next.end - next.begin);
        while (!text.isEmpty() &&
               (text.back() == '\n' || text.back() == '\r')) {
          text.chop(1);
        }
      }
      for (int k = int(i) + 1; k <= line.lastLine; ++k) {
        lines[std::size_t(k)].block = line.block;
        lines[std::size_t(k)].kind = IniLine::Kind::kOther;
      }
      i = std::size_t(line.lastLine);
    }
  }
  blocks.back().end = int(lines.size());
}

QByteArray EntryLine(const QString& key, const QVariant& value) {
  QByteArray out;
  AppendKey(key, out);
  out += '=';
  AppendEntry(value, out);
  out += kLineEnd;
  return out;
}

QByteArray HeaderLine(const QString& section) {
  QByteArray out;
  if (section.isEmpty()) {
    out += "[General]";
  } else if (section.compare(u"general", Qt::CaseInsensitive) == 0) {
    out += "[%General]";
  } else {
    out += '[';
    AppendKey(section, out);
    out += ']';
  }
  out += kLineEnd;
  return out;
}

}  // namespace

QByteArray IniText(const QMap<QString, QVariant>& values) {
  // The keys of each section by name.
  QMap<QString, QMap<QString, QVariant>> sections;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    const qsizetype slash = it.key().indexOf(u'/');
    const QString section = slash < 0 ? QString() : it.key().left(slash);
    const QString key = slash < 0 ? it.key() : it.key().mid(slash + 1);
    sections[section].insert(key, it.value());
  }
  QByteArray out;
  for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
    if (it != sections.cbegin()) out += kLineEnd;
    const QString& section = it.key();
    out += HeaderLine(section);
    const QMap<QString, QVariant>& keys = it.value();
    for (auto key = keys.cbegin(); key != keys.cend(); ++key) {
      out += EntryLine(key.key(), key.value());
    }
  }
  return out;
}

QByteArray MergeIniText(const QByteArray& file, const IniChanges& changes) {
  std::vector<IniLine> lines = SplitLines(file);
  std::vector<IniBlock> blocks;
  ReadLines(file, lines, blocks);
  const int count = int(lines.size());
  // What becomes of each line, and what goes before it (at `count`: at the
  // end of the file).
  std::vector<bool> dropped(lines.size(), false);
  std::vector<std::optional<QByteArray>> replaced(lines.size());
  std::vector<QByteArray> before(lines.size() + 1);
  // The keys that are new to the file, by section, in order.
  QMap<QString, QMap<QString, QVariant>> added;

  for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
    const qsizetype slash = it.key().indexOf(u'/');
    const QString section = slash < 0 ? QString() : it.key().left(slash);
    const QString key = slash < 0 ? it.key() : it.key().mid(slash + 1);
    bool found = false;
    for (const IniBlock& block : blocks) {
      if (block.section != section) continue;
      for (const int entry : block.entries) {
        if (lines[std::size_t(entry)].name != key) continue;
        for (int k = entry; k <= lines[std::size_t(entry)].lastLine; ++k) {
          dropped[std::size_t(k)] = true;
        }
        if (!found && it.value()) {
          dropped[std::size_t(entry)] = false;
          replaced[std::size_t(entry)] = EntryLine(key, *it.value());
        }
        found = true;
      }
    }
    if (!found && it.value()) added[section].insert(key, *it.value());
  }

  // New keys of a section the file has: in order among its keys.
  for (auto it = added.begin(); it != added.end();) {
    const auto block =
        std::find_if(blocks.begin(), blocks.end(), [&](const IniBlock& b) {
          return b.section == it.key() && (b.header >= 0 || !b.entries.empty());
        });
    if (block == blocks.end()) {
      ++it;
      continue;
    }
    const auto name = [&lines](int entry) -> const QString& {
      return lines[std::size_t(entry)].name;
    };
    const bool ordered =
        std::is_sorted(block->entries.begin(), block->entries.end(),
                       [&](int a, int b) { return name(a) < name(b); });
    int last = block->header;
    for (const int entry : block->entries) {
      last = std::max(last, lines[std::size_t(entry)].lastLine);
    }
    for (auto key = it.value().cbegin(); key != it.value().cend(); ++key) {
      int at = last + 1;
      if (ordered) {
        for (const int entry : block->entries) {
          if (key.key() < name(entry)) {
            at = entry;
            break;
          }
        }
      }
      before[std::size_t(at)] += EntryLine(key.key(), key.value());
    }
    it = added.erase(it);
  }

  // A section whose headers and keys all go goes whole, with the blank
  // lines before it when it was the last.
  for (std::size_t b = 1; b < blocks.size(); ++b) {
    const IniBlock& block = blocks[b];
    bool empty = !block.entries.empty();
    for (int k = block.first; k < block.end && empty; ++k) {
      const bool blank = lines[std::size_t(k)].kind == IniLine::Kind::kBlank;
      empty = (dropped[std::size_t(k)] || blank) &&
              before[std::size_t(k)].isEmpty();
    }
    if (!empty || !before[std::size_t(block.end)].isEmpty()) continue;
    for (int k = block.header; k < block.end; ++k)
      dropped[std::size_t(k)] = true;
    if (block.end == count) {
      for (int k = block.header - 1;
           k >= 0 && lines[std::size_t(k)].kind == IniLine::Kind::kBlank; --k) {
        dropped[std::size_t(k)] = true;
      }
    }
  }

  // New sections: in order among the headers when they are in order, else
  // at the end.
  std::vector<int> headers;
  for (const IniBlock& block : blocks) {
    if (block.header >= 0 && !dropped[std::size_t(block.header)]) {
      headers.push_back(block.header);
    }
  }
  const auto section = [&lines](int header) -> const QString& {
    return lines[std::size_t(header)].name;
  };
  const bool ordered =
      std::is_sorted(headers.begin(), headers.end(),
                     [&](int a, int b) { return section(a) < section(b); });
  QByteArray appended;
  for (auto it = added.cbegin(); it != added.cend(); ++it) {
    QByteArray text = HeaderLine(it.key());
    for (auto key = it.value().cbegin(); key != it.value().cend(); ++key) {
      text += EntryLine(key.key(), key.value());
    }
    const auto next =
        ordered ? std::find_if(headers.begin(), headers.end(),
                               [&](int h) { return it.key() < section(h); })
                : headers.end();
    if (next != headers.end()) {
      before[std::size_t(*next)] += text + kLineEnd;
    } else {
      appended += kLineEnd + text;
    }
  }

  QByteArray out;
  out.reserve(file.size() + appended.size() + 256);
  for (int k = 0; k <= count; ++k) {
    out += before[std::size_t(k)];
    if (k == count) break;
    if (replaced[std::size_t(k)]) {
      out += *replaced[std::size_t(k)];
    } else if (!dropped[std::size_t(k)]) {
      out += QByteArrayView(
          file.constData() + lines[std::size_t(k)].begin,
          lines[std::size_t(k)].end - lines[std::size_t(k)].begin);
    }
    // A last line without its line end gets one before anything follows.
    if (k == count - 1 && !out.isEmpty() && !out.endsWith('\n') &&
        !appended.isEmpty()) {
      out += kLineEnd;
    }
  }
  if (!appended.isEmpty()) {
    out +=
        out.isEmpty() ? appended.mid(qsizetype(sizeof kLineEnd) - 1) : appended;
  }
  return out;
}

}  // namespace lirno
