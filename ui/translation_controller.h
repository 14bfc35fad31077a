// When the input pane is translated: after a pause in the typing, or at once
// on the Translate command; and where: on a worker thread, whatever the
// text's length, while the window stays responsive.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

#include "ui/translation_chain.h"

class QTimer;

namespace lirno {

class DictionaryStage;
class RuleTable;

// Counts the pause after the last edit in ticks of the pause timer (100 ms,
// object name "Timer1"); at the tenth tick it translates the input through
// RunTranslationChain and reports the result. Holds the Check Spelling,
// Dictionary and Auto Translation switches and the loaded dictionary. No
// widgets: the input comes from a function, the result goes out as a
// signal.
//
// Every text is translated on a worker thread with a copy of the rules, so
// that the GUI thread never waits for a translation; its result is
// reported only when no edit came after the translation started, else it
// is dropped (and a translation still running when a newer one starts is
// told to stop).
class TranslationController : public QObject {
  Q_OBJECT

 public:
  // The text to translate, read when a translation starts.
  using InputSource = std::function<QString()>;

  // The rules must outlive the controller.
  TranslationController(const RuleTable& rules, InputSource input,
                        QObject* parent = nullptr);
  // Stops a translation under way and waits for it and for a dictionary
  // that is loading.
  ~TranslationController() override;

  bool checkSpelling() const { return m_options.checkSpelling; }
  bool useDictionary() const { return m_options.dictionaryOn; }
  bool autoTranslate() const { return m_autoTranslate; }
  // The ticks counted since the last edit.
  int tickCount() const { return m_tickCount; }
  // The options the next translation runs with.
  TranslationOptions options() const { return m_options; }
  // Whether a translation runs on the worker thread, of the input or of
  // another text.
  bool isTranslating() const { return m_running > 0 || m_otherTexts > 0; }
  // Whether a dictionary is loaded.
  bool hasDictionary() const;
  // The loaded dictionary, or nullptr.
  DictionaryStage* dictionary() const { return m_dictionary.get(); }
  // How much of the long text under way is translated, in percent; -1 when
  // none is.
  int progress() const;
  // The text that the translation under way reads, while no edit has come
  // since it started; a null string when there is none. It is the input as
  // it was read then: sharing it takes no memory while the worker holds it.
  QString inputUnderWay() const;

  // Check Spelling takes effect from the next translation on.
  void setCheckSpelling(bool on);
  // The dictionary stage takes effect from the next translation on.
  void setUseDictionary(bool on);
  // The direction, Keep Links, Keep Lone Brackets, Fix Wrong Layout and the
  // Latin scheme (nullptr: the rules) take effect from the next translation
  // on.
  void setDirection(Direction direction);
  void setKeepLinks(bool on);
  void setKeepLoneBrackets(bool on);
  void setFixLayout(bool on);
  // Keep English Words takes effect from the next translation on.
  void setKeepEnglish(bool on);
  void setLatinScheme(const LatinScheme* scheme);
  // The words the user taught (nullptr: none) take effect from the next
  // translation on.
  void setTaughtWords(std::shared_ptr<const TaughtWords> taught);
  // With Auto Translation off, edits start no countdown; a countdown under
  // way runs out without translating.
  void setAutoTranslate(bool on);

  // Loads the dictionary on a worker thread (an empty path: the system's
  // ru_RU) and reports dictionaryLoaded; translations meanwhile run without
  // it.
  void loadDictionary(const QString& path);

  // An edit of the input: the countdown starts again, and a translation
  // under way will not be shown.
  void inputChanged();
  // Translates the input at once.
  void translateNow();

  // Translates another text (the clipboard's) with the options and the
  // dictionary of the next translation, on the worker thread, and hands
  // the result to `done` on this thread, unless `context` has gone by
  // then. The input and the countdown are not touched, and an edit does
  // not stop it.
  void translateText(const QString& text, QObject* context,
                     std::function<void(const Translation&)> done);

 signals:
  // A translation starts (true) or has ended and its result is shown or
  // dropped (false): the pointer shows the wait meanwhile.
  void busyChanged(bool busy);
  // The translated text, for the output pane, and the words in it that the
  // dictionary changed.
  void translated(const QString& text, const QList<DictionaryMark>& marks);
  // The dictionary has loaded (found) or could not be found or read (the
  // reason in error).
  void dictionaryLoaded(bool found, const QString& error);

 private:
  struct Job;

  void onPauseTick();
  void translate();
  std::shared_ptr<Job> newJob(QString text) const;
  void finish(const std::shared_ptr<Job>& job, Translation translation);
  // Reports a change between busy and idle.
  void setBusy(bool busy);
  void onDictionaryLoaded(const std::shared_ptr<DictionaryStage>& stage,
                          bool found, const QString& error);

  const RuleTable& m_rules;
  InputSource m_input;
  QTimer* m_pauseTimer = nullptr;
  TranslationOptions m_options = OptionsFromStored({});
  bool m_autoTranslate = true;
  int m_tickCount = 0;

  // Counts the edits: a result is shown when none came after its start.
  quint64 m_edits = 0;
  int m_running = 0;
  int m_otherTexts = 0;  // translations of other texts under way
  bool m_busy = false;
  std::shared_ptr<Job> m_latest;
  std::shared_ptr<DictionaryStage> m_dictionary;
  // The installed English words (InstalledEnglishWords); none when not
  // installed.
  const EnglishWords* m_english = nullptr;
  // Set when the controller goes: the translations of other texts stop.
  std::atomic<bool> m_closing{false};
  // One worker for the translations, one for the dictionary's load.
  QThreadPool m_translations;
  QThreadPool m_loading;
};

}  // namespace lirno
