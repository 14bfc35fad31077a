#include "textio/encoding_guess.h"

#include <uchardet.h>

#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <type_traits>

namespace lirno {
namespace {

struct Mark {
  std::string_view bytes;
  const char* encoding;
};

// The longer UTF-32 little-endian mark before the UTF-16 one it starts with.
constexpr Mark kMarks[] = {
    {std::string_view("\xFF\xFE\0\0", 4), "UTF-32LE"},
    {std::string_view("\0\0\xFE\xFF", 4), "UTF-32BE"},
    {"\xEF\xBB\xBF", "UTF-8"},
    {"\xFF\xFE", "UTF-16LE"},
    {"\xFE\xFF", "UTF-16BE"},
};

// The length of the valid UTF-8 sequence at bytes[i] (1 for ASCII), 0 when
// none starts there: a stray continuation byte, an overlong form, a
// surrogate or a value above U+10FFFF. A sequence that the end of the
// bytes cuts short has the length -1.
int SequenceAt(std::string_view bytes, std::size_t i) {
  const auto lead = static_cast<unsigned char>(bytes[i]);
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  for (int k = 1; k < length; ++k) {
    if (i + std::size_t(k) == bytes.size()) return -1;
    const auto c = static_cast<unsigned char>(bytes[i + std::size_t(k)]);
    if (k == 1 ? c < low || c > high : c < 0x80 || c > 0xBF) return 0;
  }
  return length;
}

// Whether the bytes are valid UTF-8. A sequence that the end of the bytes
// cuts short passes, since the bytes may be the start of a file.
bool IsUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const int length = SequenceAt(bytes, i);
    if (length == -1) return true;
    if (length == 0) return false;
    i += std::size_t(length);
  }
  return true;
}

std::string_view View(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

// How often each small letter а..я (and ё last) comes in Russian text, per
// mille.
constexpr double kLetterFrequency[33] = {
    80, 16, 45, 17, 30, 85, 9,  16, 74, 12,  35, 44, 32, 67, 110, 28, 47,
    55, 63, 26, 3,  10, 5,  14, 7,  4,  0.4, 19, 17, 3,  6,  20,  1};

// How Russian the text looks: letters score by their frequency, a capital
// right after a small letter and any other character beyond ASCII count
// against it.
double RussianScore(const QString& text) {
  double score = 0;
  bool afterSmall = false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
      afterSmall = false;
      continue;
    }
    const bool capital = (u >= 0x0410 && u <= 0x042F) || u == 0x0401;
    const bool small = (u >= 0x0430 && u <= 0x044F) || u == 0x0451;
    if (!capital && !small) {
      score -= 6;
      afterSmall = false;
      continue;
    }
    int index = 32;  // ё
    if (u >= 0x0410 && u <= 0x042F) index = u - 0x0410;
    if (u >= 0x0430 && u <= 0x044F) index = u - 0x0430;
    score += std::log(kLetterFrequency[index]);
    if (capital && afterSmall) score -= 4;
    afterSmall = small;
  }
  return score;
}

// What uchardet names for the bytes, or empty.
QByteArray DetectedByUchardet(const QByteArray& bytes) {
  const std::unique_ptr<std::remove_pointer_t<uchardet_t>,
                        decltype(&uchardet_delete)>
      detector(uchardet_new(), &uchardet_delete);
  if (!detector) return {};
  if (uchardet_handle_data(detector.get(), bytes.constData(),
                           std::size_t(bytes.size())) != 0) {
    return {};
  }
  uchardet_data_end(detector.get());
  const char* name = uchardet_get_charset(detector.get());
  return name != nullptr ? QByteArray(name) : QByteArray();
}

}  // namespace

bool LooksLikeText(const QByteArray& bytes) {
  qsizetype control = 0;
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (c == 0) return false;
    const bool allowed = (c >= '\t' && c <= '\r') || c == 0x1B;
    if ((c < 0x20 && !allowed) || c == 0x7F) ++control;
  }
  return control * 2 <= bytes.size();
}

EncodingGuess GuessEncoding(const QByteArray& bytes) {
  const std::string_view view = View(bytes);
  for (const Mark& mark : kMarks) {
    if (view.starts_with(mark.bytes)) return {mark.encoding, true};
  }
  EncodingGuess guess;
  guess.isText = LooksLikeText(bytes);
  if (IsUtf8(view)) {
    guess.encoding = QByteArray("UTF-8");
    return guess;
  }
  guess.encoding = DetectedByUchardet(bytes);
  // A short text (a line or two) is too little for uchardet, which names
  // Greek or Thai for a Russian line; and a name that Qt cannot decode is
  // no use. Both go to the Russian code page the bytes read best in.
  const auto beyondAscii = std::count_if(
      view.begin(), view.end(),
      [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
  if ((beyondAscii > 0 && beyondAscii < kShortText) ||
      (!guess.encoding.isEmpty() &&
       !QStringDecoder(guess.encoding.constData()).isValid())) {
    // In capitals, as uchardet names the code pages.
    guess.encoding = RussianCodePage(bytes).toUpper();
  }
  return guess;
}

Utf8Count CountUtf8(const QByteArray& bytes) {
  const std::string_view view = View(bytes);
  Utf8Count count;
  for (std::size_t i = 0; i < view.size();) {
    const int length = SequenceAt(view, i);
    if (length <= 0) {
      ++count.invalid;
      ++i;
      continue;
    }
    if (length > 1) count.multiByte += length;
    i += std::size_t(length);
  }
  return count;
}

bool MostlyUtf8(const QByteArray& bytes) {
  const Utf8Count count = CountUtf8(bytes);
  if (count.multiByte == 0) return false;
  const bool shortText = count.multiByte + count.invalid < kShortText;
  return count.invalid * (shortText ? 2 : 10) <= count.multiByte;
}

QString DecodeUtf8Replacing(const QByteArray& bytes) {
  const std::string_view view = View(bytes);
  QString text;
  text.reserve(bytes.size());
  std::size_t validFrom = 0;  // the start of the valid run
  std::size_t i = 0;
  while (i < view.size()) {
    const int length = SequenceAt(view, i);
    if (length > 0) {
      i += std::size_t(length);
      continue;
    }
    text +=
        QString::fromUtf8(view.data() + validFrom, qsizetype(i - validFrom));
    text += QChar::ReplacementCharacter;
    validFrom = ++i;
  }
  text += QString::fromUtf8(view.data() + validFrom,
                            qsizetype(view.size() - validFrom));
  return text;
}

QByteArray RussianCodePage(const QByteArray& bytes) {
  static constexpr const char* kCodePages[] = {"windows-1251", "KOI8-R",
                                               "IBM866"};
  QByteArray best = kCodePages[0];
  double bestScore = -HUGE_VAL;
  for (const char* codePage : kCodePages) {
    QStringDecoder decoder(codePage);
    if (!decoder.isValid()) continue;
    const double score = RussianScore(decoder.decode(bytes));
    if (score > bestScore) {
      bestScore = score;
      best = codePage;
    }
  }
  return best;
}

}  // namespace lirno
