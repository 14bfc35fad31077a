// The work of lirno-convert: reading the inputs, converting them with the
// engine and writing the results.
#pragma once

#include <cstddef>
#include <cstdio>

#include "cli/options.h"
#include "core/rule_table.h"
#include "dictionary/dictionary_stage.h"

namespace lirno::cli {

// Fills the rule table as the window's startup does (or from the built-in
// spellings), applies the --rule options, and converts every input to
// standard output. Messages go to standard error; returns the exit status.
int RunConverter(const Options& options);

// Where a conversion reads standard input ("-") and writes its result and
// its messages.
struct Streams {
  std::FILE* in = stdin;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
};

// The conversion of RunConverter in process, for the tests: with the rule
// table given, the dictionary (null: none) and `block` bytes read at a
// time. Returns the exit status; a wrong encoding name is kExitUsage.
int ConvertStreams(const Options& options, const RuleTable& rules,
                   DictionaryStage* dictionary, std::size_t block,
                   const Streams& streams);

}  // namespace lirno::cli
