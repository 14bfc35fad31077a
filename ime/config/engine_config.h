// The input method's settings, read from the window's settings store.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>

#include "core/rule_table.h"
#include "ime/core/engine.h"
#include "ime/core/pipeline_reader.h"

namespace lirno {
class SettingsStore;
}

namespace lirno::ime {

struct EngineConfig {
  ReaderOptions reader;
  EngineSwitches switches;
};

// Fills the rule table as the window's startup does and returns the
// translation's switches as the window reads them, the dictionary's path
// and the engine's own switches; a convert key that cannot be read is the
// default one.
EngineConfig ReadEngineConfig(const SettingsStore& store, RuleTable& rules);

// The engine's settings as the settings file holds them now: a reader over
// them, and the switches, read again whenever the file's time or size has
// changed since they were last read (the window, or the user, changed it
// while the engine runs).
class LiveSettings {
 public:
  // The settings of the given INI file; by default the user's
  // VelmorLirno.conf, where the window keeps them.
  explicit LiveSettings(QString file = {});
  ~LiveSettings();
  LiveSettings(const LiveSettings&) = delete;
  LiveSettings& operator=(const LiveSettings&) = delete;

  // Reads the file again when it has changed; returns whether it did.
  bool Refresh();

  PipelineReader& Reader() { return *m_reader; }
  const EngineSwitches& Switches() const { return m_config.switches; }
  // Counts the reads, so that each engine can tell whether its switches
  // are the latest.
  std::uint64_t Generation() const { return m_generation; }

 private:
  void Read();

  QString m_file;
  QDateTime m_time;
  qint64 m_size = -1;
  RuleTable m_rules;
  EngineConfig m_config;
  std::unique_ptr<PipelineReader> m_reader;
  std::uint64_t m_generation = 0;
};

}  // namespace lirno::ime
