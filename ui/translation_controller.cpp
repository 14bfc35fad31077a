#include "ui/translation_controller.h"

#include <QPointer>
#include <QTimer>
#include <mutex>
#include <string>

#include "core/rule_table.h"
#include "dictionary/dictionary_stage.h"
#include "dictionary/english_words.h"

namespace lirno {
namespace {

// Ten ticks of 100 ms after the last edit, the input is translated.
constexpr int kTickInterval = 100;
constexpr int kTicksToTranslate = 10;

}  // namespace

// One translation on the worker thread: what it translates, with what, and
// whether it is still wanted.
struct TranslationController::Job {
  // The worker lets go of the text while the GUI thread may share it.
  QString text;
  mutable std::mutex textLock;
  RuleTable rules;
  TranslationOptions options;
  std::shared_ptr<DictionaryStage> dictionary;
  quint64 edits = 0;
  std::atomic<bool> cancelled{false};
  // How much of the text is translated, in UTF-16 units, and its length.
  std::atomic<qsizetype> done{0};
  qsizetype length = 0;
};

TranslationController::TranslationController(const RuleTable& rules,
                                             InputSource input, QObject* parent)
    : QObject(parent), m_rules(rules), m_input(std::move(input)) {
  m_pauseTimer = new QTimer(this);
  m_pauseTimer->setObjectName(QStringLiteral("Timer1"));
  m_pauseTimer->setInterval(kTickInterval);
  connect(m_pauseTimer, &QTimer::timeout, this,
          &TranslationController::onPauseTick);
  m_translations.setMaxThreadCount(1);
  m_loading.setMaxThreadCount(1);
}

// The workers report through queued calls to this object; once they are
// done, the calls still queued go with it.
TranslationController::~TranslationController() {
  m_closing = true;
  if (m_latest) m_latest->cancelled = true;
  m_translations.waitForDone();
  m_loading.waitForDone();
}

int TranslationController::progress() const {
  if (!m_latest || m_latest->length == 0) return -1;
  return int(m_latest->done.load() * 100 / m_latest->length);
}

QString TranslationController::inputUnderWay() const {
  if (!m_latest || m_latest->cancelled || m_latest->edits != m_edits) return {};
  const std::lock_guard<std::mutex> lock(m_latest->textLock);
  return m_latest->text;
}

bool TranslationController::hasDictionary() const {
  return m_dictionary != nullptr;
}

void TranslationController::setCheckSpelling(bool on) {
  m_options.checkSpelling = on;
}

void TranslationController::setUseDictionary(bool on) {
  m_options.dictionaryOn = on;
}

void TranslationController::setAutoTranslate(bool on) { m_autoTranslate = on; }

void TranslationController::setDirection(Direction direction) {
  m_options.direction = direction;
}

void TranslationController::setKeepLinks(bool on) { m_options.keepLinks = on; }

void TranslationController::setKeepLoneBrackets(bool on) {
  m_options.keepLoneBrackets = on;
}

void TranslationController::setFixLayout(bool on) { m_options.fixLayout = on; }

void TranslationController::setKeepEnglish(bool on) {
  m_options.keepEnglish = on;
}

void TranslationController::setLatinScheme(const LatinScheme* scheme) {
  m_options.latinScheme = scheme;
}

void TranslationController::setTaughtWords(
    std::shared_ptr<const TaughtWords> taught) {
  m_options.taught = std::move(taught);
}

std::shared_ptr<TranslationController::Job> TranslationController::newJob(
    QString text) const {
  auto job = std::make_shared<Job>();
  job->length = text.size();
  job->text = std::move(text);
  job->rules = m_rules;
  job->options = m_options;
  job->dictionary = m_dictionary;
  job->options.englishWords = m_english;
  return job;
}

// The result comes back through a queued call to this object, which waits
// for its workers before it goes; the context is looked at on this thread.
void TranslationController::translateText(
    const QString& text, QObject* context,
    std::function<void(const Translation&)> done) {
  std::shared_ptr<Job> job = newJob(text);
  ++m_otherTexts;
  m_translations.start([this, job, context = QPointer<QObject>(context),
                        done = std::move(done)]() mutable {
    Translation translation = RunTranslationChain(
        job->rules, job->options, job->text, job->dictionary.get(), &m_closing);
    job->text = QString();
    QMetaObject::invokeMethod(
        this,
        [this, context, done = std::move(done),
         translation = std::move(translation)] {
          --m_otherTexts;
          if (context) done(translation);
        },
        Qt::QueuedConnection);
  });
}

void TranslationController::loadDictionary(const QString& path) {
  const std::string file = path.toStdString();
  // The English dictionary comes with the first one, for Fix Wrong Layout's
  // English words typed on the Russian layout and for Keep English Words; a
  // missing one is no error: only Russian words are read then.
  m_loading.start([this, file] {
    auto stage = std::make_shared<DictionaryStage>();
    std::string error;
    const bool found = stage->Load(file, error);
    const EnglishWords* english = InstalledEnglishWords();
    QMetaObject::invokeMethod(
        this,
        [this, stage, found, english, message = QString::fromStdString(error)] {
          m_english = english;
          onDictionaryLoaded(stage, found, message);
        },
        Qt::QueuedConnection);
  });
}

void TranslationController::onDictionaryLoaded(
    const std::shared_ptr<DictionaryStage>& stage, bool found,
    const QString& error) {
  m_dictionary = found ? stage : nullptr;
  emit dictionaryLoaded(found, error);
}

// Every edit, and the last tick of the pause, come here; the translation
// runs only once the pause is complete.
void TranslationController::inputChanged() {
  if (m_tickCount < kTicksToTranslate) ++m_edits;
  if (!m_autoTranslate) return;
  if (m_tickCount < kTicksToTranslate) {
    m_tickCount = 0;
    if (!m_pauseTimer->isActive()) m_pauseTimer->start();
    return;
  }
  translate();
}

void TranslationController::onPauseTick() {
  ++m_tickCount;
  if (m_tickCount >= kTicksToTranslate) {
    inputChanged();
    m_tickCount = 0;
    m_pauseTimer->stop();
  }
}

void TranslationController::translateNow() {
  translate();
  m_tickCount = 0;
}

void TranslationController::translate() {
  QString text = m_input();
  // A newer translation replaces the one under way.
  if (m_latest) m_latest->cancelled = true;
  setBusy(true);
  std::shared_ptr<Job> job = newJob(std::move(text));
  job->edits = m_edits;
  m_latest = job;
  ++m_running;
  m_translations.start([this, job] {
    Translation translation =
        RunTranslationChain(job->rules, job->options, job->text,
                            job->dictionary.get(), &job->cancelled, &job->done);
    // The copy of the input goes before the result is shown: a long text
    // is then held once by the input pane, not twice.
    {
      QString read;
      const std::lock_guard<std::mutex> lock(job->textLock);
      read.swap(job->text);
    }
    QMetaObject::invokeMethod(
        this,
        [this, job, translation = std::move(translation)]() mutable {
          finish(job, std::move(translation));
        },
        Qt::QueuedConnection);
  });
}

// A result is shown when it is the latest translation and the input has
// not changed since it started.
void TranslationController::finish(const std::shared_ptr<Job>& job,
                                   Translation translation) {
  --m_running;
  if (job == m_latest) m_latest.reset();
  if (!job->cancelled && job->edits == m_edits) {
    emit translated(translation.text, translation.marks);
  }
  setBusy(m_running > 0);
}

void TranslationController::setBusy(bool busy) {
  if (busy == m_busy) return;
  m_busy = busy;
  emit busyChanged(busy);
}

}  // namespace lirno
