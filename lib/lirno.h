/* Lirno's C interface: Russian text between translit and Cyrillic, the same
 * translation as lirno-convert's, for programs in any language.
 *
 * A translator is made once from its options (which loads the dictionary)
 * and then translates any number of texts. Text goes in and comes out as
 * UTF-8. Every function returns a status; when it is not LIRNO_OK,
 * lirno_error_message() tells the calling thread what went wrong.
 *
 * Threads: a translator never changes once it is made. One translator may
 * be used by any number of threads at the same time (its dictionary's
 * answers are shared by all of them), and so may different translators. An
 * options object and a stream belong to one thread at a time.
 */
#ifndef LIRNO_H
#define LIRNO_H

#include <stddef.h>

#if defined(_WIN32)
#if defined(LIRNO_BUILDING_LIBRARY)
#define LIRNO_API __declspec(dllexport)
#else
#define LIRNO_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define LIRNO_API __attribute__((visibility("default")))
#else
#define LIRNO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What a call gives back. */
typedef enum lirno_status {
  LIRNO_OK = 0,
  LIRNO_ERROR_ARGUMENT = 1,   /* a null pointer, a value out of range */
  LIRNO_ERROR_UTF8 = 2,       /* the text is not valid UTF-8 */
  LIRNO_ERROR_DICTIONARY = 3, /* the dictionary named cannot be loaded */
  LIRNO_ERROR_SCHEME = 4,     /* no Latin scheme has that id */
  LIRNO_ERROR_SPELLING = 5,   /* a spelling longer than three characters */
  LIRNO_ERROR_BUFFER = 6,     /* the caller's buffer is too small */
  LIRNO_ERROR_STOPPED = 7,    /* the write callback asked to stop */
  LIRNO_ERROR_MEMORY = 8,     /* memory could not be had */
  LIRNO_ERROR_STATE = 9       /* a stream fed after it finished */
} lirno_status;

/* What is run over each text; LIRNO_STAGE_FULL is lirno-convert's default,
 * the others its --stage choices. */
typedef enum lirno_stage {
  LIRNO_STAGE_FULL = 0,          /* the rule chain, then the dictionary */
  LIRNO_STAGE_ALL = 1,           /* the rule chain alone */
  LIRNO_STAGE_GUARD = 2,         /* the sh guard alone */
  LIRNO_STAGE_TRANSLITERATE = 3, /* the letter rules alone */
  LIRNO_STAGE_CORRECT = 4,       /* the spelling corrector alone */
  LIRNO_STAGE_DICTIONARY = 5     /* the dictionary stage alone */
} lirno_stage;

/* Which script the translation writes. */
typedef enum lirno_direction {
  LIRNO_DIRECTION_BOTH = 0,     /* Latin to Cyrillic and Cyrillic to Latin */
  LIRNO_DIRECTION_CYRILLIC = 1, /* only Latin is read */
  LIRNO_DIRECTION_LATIN = 2     /* only Cyrillic is written in Latin */
} lirno_direction;

typedef struct lirno_options lirno_options;
typedef struct lirno_translator lirno_translator;
typedef struct lirno_stream lirno_stream;

/* Returns the library's version, "1.0.0". */
LIRNO_API const char* lirno_version(void);

/* Returns the message of the calling thread's last failed call ("" when
 * none has failed); it stays valid until that thread's next failed call. */
LIRNO_API const char* lirno_error_message(void);

/* Returns the name of a status ("LIRNO_ERROR_UTF8"). */
LIRNO_API const char* lirno_status_name(lirno_status status);

/* Options. A new options object holds lirno-convert's defaults: the full
 * stage, Check Spelling on, the system's Russian dictionary, both
 * directions, links, lone brackets and English words kept, Lirno's
 * spellings (the built-in ones, not the window's saved ones). Unlike
 * lirno-convert, a stage or Check Spelling off leaves the Keep switches as
 * they are. */
LIRNO_API lirno_status lirno_options_new(lirno_options** options);
LIRNO_API void lirno_options_free(lirno_options* options);

LIRNO_API lirno_status lirno_options_set_stage(lirno_options* options,
                                               lirno_stage stage);
LIRNO_API lirno_status lirno_options_set_direction(lirno_options* options,
                                                   lirno_direction direction);
/* Check Spelling: the sh guard and the corrector around the letter rules
 * (and, with it, the dictionary). Off: the letter rules alone, escape
 * markers kept (lirno-convert --no-spell). */
LIRNO_API lirno_status lirno_options_set_spelling(lirno_options* options,
                                                  int on);
/* Keep Links: web and e-mail addresses and file paths stay as they are. */
LIRNO_API lirno_status lirno_options_set_keep_links(lirno_options* options,
                                                    int on);
/* Keep Lone Brackets: a "<" or ">" that opens or closes no passage, and
 * markup tags, stay as typed (lirno-convert --keep-lone-brackets). */
LIRNO_API lirno_status
lirno_options_set_keep_lone_brackets(lirno_options* options, int on);
/* Fix Wrong Layout: a word typed on the English keyboard layout while the
 * Russian one was meant ("ghbdtn") comes out as the Russian word, and, where
 * the English dictionary (en_US) is installed, an English word typed on the
 * Russian layout ("руддщ") as the English one; off by default
 * (lirno-convert --fix-layout). It needs the full stage and a dictionary. */
LIRNO_API lirno_status lirno_options_set_fix_layout(lirno_options* options,
                                                    int on);
/* Keep English Words: with the dictionary stage and the English dictionary
 * (hunspell-en-us), English words beside English ones stay as typed
 * (lirno-convert --keep-english). */
LIRNO_API lirno_status lirno_options_set_keep_english(lirno_options* options,
                                                      int on);
/* The standard scheme that writes Cyrillic in Latin letters, by its id
 * ("icao", "gost-7.79-b", "bgn-pcgn", "wikipedia", "iso9", "chat"), or
 * "lirno" (or NULL) for the rule table's spellings. */
LIRNO_API lirno_status lirno_options_set_latin_scheme(lirno_options* options,
                                                      const char* id);
/* The dictionary stage on or off, and the dictionary: an .aff or .dic file
 * or their common name without the extension; NULL or "" for ru_RU from the
 * folders where Hunspell dictionaries live. */
LIRNO_API lirno_status lirno_options_set_dictionary(lirno_options* options,
                                                    int on, const char* path);
/* The Latin spelling of letter 1..33 (а..я in alphabet order, ё is 7) as
 * lirno-convert --rule K=SPELLING: at most three characters of UTF-8. */
LIRNO_API lirno_status lirno_options_set_letter(lirno_options* options,
                                                int letter,
                                                const char* spelling);

/* Translators. Making one loads its dictionary: a dictionary named by path
 * must load (LIRNO_ERROR_DICTIONARY otherwise); when the system has none,
 * the translator works without the dictionary stage, as lirno-convert does,
 * and lirno_translator_has_dictionary() says so. The options may be freed
 * afterwards. */
LIRNO_API lirno_status lirno_translator_new(const lirno_options* options,
                                            lirno_translator** translator);
LIRNO_API void lirno_translator_free(lirno_translator* translator);

/* Returns 1 when the translator's dictionary is loaded, else 0. */
LIRNO_API int lirno_translator_has_dictionary(
    const lirno_translator* translator);

/* Translates `length` bytes of UTF-8 as one text, as lirno-convert
 * translates one input. *result receives a buffer that the library
 * allocates, ended by a NUL that *result_length does not count; free it with
 * lirno_free. On failure *result is NULL. */
LIRNO_API lirno_status lirno_translate(const lirno_translator* translator,
                                       const char* text, size_t length,
                                       char** result, size_t* result_length);

/* The same translation into the caller's buffer of `capacity` bytes, ended
 * by a NUL. *result_length receives the result's length without the NUL,
 * also when the buffer is too small (LIRNO_ERROR_BUFFER): a buffer of
 * *result_length + 1 bytes then holds it. */
LIRNO_API lirno_status lirno_translate_into(const lirno_translator* translator,
                                            const char* text, size_t length,
                                            char* buffer, size_t capacity,
                                            size_t* result_length);

/* Frees a result of lirno_translate; NULL is allowed. */
LIRNO_API void lirno_free(void* memory);

/* Translation in pieces. A stream translates one text that arrives in
 * pieces cut anywhere (inside a word or a UTF-8 sequence too) and hands the
 * result to `write` as soon as it is decided, in order; the pieces of the
 * result together are the bytes lirno_translate gives for the whole text,
 * and memory stays bounded by the pieces, however long a line.
 *
 * `write` gets `length` bytes of UTF-8 (not ended by a NUL, never cut inside
 * a character) and returns 0 to go on; any other value stops the stream
 * (LIRNO_ERROR_STOPPED). `changed`, which may be NULL, gets each word that
 * the dictionary stage changed, once the result up to its end has been
 * written: where it starts in the whole result and how long it is, in bytes
 * and in characters (code points), the word the rules alone gave, and the
 * reading that came next after the one chosen (lirno-convert --explain's
 * third column; empty when no other reading came).
 *
 * The library hands a lirno_change to `changed` by pointer only, valid for
 * that call. Later versions add fields only at its end: a caller reads the
 * fields its header names through the pointer and must not assume the
 * struct's size beyond what its header knew (it does not copy or allocate
 * one by sizeof to pass back). */
typedef int (*lirno_write_fn)(void* context, const char* text, size_t length);

typedef struct lirno_change {
  size_t start;        /* bytes of the result before the word */
  size_t length;       /* the word's bytes */
  size_t char_start;   /* characters of the result before the word */
  size_t char_length;  /* the word's characters */
  const char* rules;   /* what the rules alone gave, UTF-8 ended by a NUL */
  size_t rules_length; /* its bytes */
  /* The runner-up reading, UTF-8 ended by a NUL ("" when none came). */
  const char* runner_up;
  size_t runner_up_length; /* its bytes */
} lirno_change;

typedef int (*lirno_change_fn)(void* context, const lirno_change* change);

LIRNO_API lirno_status lirno_stream_new(const lirno_translator* translator,
                                        lirno_write_fn write,
                                        lirno_change_fn changed, void* context,
                                        lirno_stream** stream);

/* Translates what can be decided of the text so far. */
LIRNO_API lirno_status lirno_stream_feed(lirno_stream* stream,
                                         const char* piece, size_t length);

/* The text ends: the rest goes to `write`. A stream that failed or finished
 * takes no more pieces (LIRNO_ERROR_STATE). */
LIRNO_API lirno_status lirno_stream_finish(lirno_stream* stream);

/* Frees the stream (also one that has not finished); NULL is allowed. The
 * translator must outlive its streams. */
LIRNO_API void lirno_stream_free(lirno_stream* stream);

#ifdef __cplusplus
}
#endif

#endif /* LIRNO_H */
