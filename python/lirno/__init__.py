"""Russian text between translit and Cyrillic, as lirno-convert translates it.

    >>> import lirno
    >>> lirno.translate("privet, kak dela?")
    'привет, как дела?'

``translate`` keeps a translator for each set of options it has seen, so the
dictionary loads once. ``Translator`` holds one set of options explicitly;
``translate_many`` translates a list of texts on all cores (each text on its
own, as ``lirno-convert -z`` translates its records), with the interpreter's
lock released while it works.
"""

from __future__ import annotations

import functools
from dataclasses import dataclass
from typing import Any, Iterable, Literal, Mapping, Optional, Union, overload

from . import _lirno

__all__ = [
    "Change",
    "Explanation",
    "Translator",
    "translate",
    "translate_many",
    "__version__",
]

__version__: str = _lirno.version

Stage = Literal["full", "all", "guard", "transliterate", "correct", "dictionary"]
Direction = Literal["both", "cyrillic", "latin"]


@dataclass(frozen=True)
class Change:
    """A word that the dictionary changed.

    ``start`` and ``end`` index the translated text (``text[start:end]`` is
    ``word``); ``rules`` is what the rules alone gave there; ``runner_up``
    is the reading that came next after ``word`` (``""`` when none did), as
    ``lirno-convert --explain`` prints it.
    """

    start: int
    end: int
    word: str
    rules: str
    runner_up: str = ""


@dataclass(frozen=True)
class Explanation:
    """A translation with the words that the dictionary changed, in order."""

    text: str
    changes: list[Change]

    def __str__(self) -> str:
        return self.text


class Translator:
    """A translator with one set of options; its dictionary stays loaded.

    The options are lirno-convert's:

    - ``stage``: ``"full"`` (the rules, then the dictionary: the default),
      ``"all"`` (the rules alone), or one stage alone: ``"guard"``,
      ``"transliterate"``, ``"correct"``, ``"dictionary"``.
    - ``direction``: ``"both"``, ``"cyrillic"`` (only Latin is read) or
      ``"latin"`` (only Cyrillic is written in Latin).
    - ``latin_scheme``: how Cyrillic is written in Latin letters: ``"lirno"``
      (the rule table's spellings) or ``"icao"``, ``"gost-7.79-b"``,
      ``"bgn-pcgn"``, ``"wikipedia"``, ``"iso9"``, ``"chat"``.
    - ``dictionary``: the dictionary stage after the rules; it needs
      ``spelling``. ``dictionary_path`` names an ``.aff`` or ``.dic`` file
      (or their name without the extension); by default ru_RU is taken from
      the system, and without one the translator works without the stage
      (``has_dictionary`` is then false). A named dictionary that cannot be
      loaded raises OSError.
    - ``keep_links``: web and e-mail addresses and file paths stay as they
      are (on by default, as in the window and lirno-convert).
    - ``keep_lone_brackets``: a ``<`` or ``>`` that opens or closes no
      ``<...>`` passage, and markup tags, stay as typed (on by default, as in
      the window and lirno-convert).
    - ``fix_layout``: Fix Wrong Layout: a word typed on the English keyboard
      layout while the Russian one was meant (``ghbdtn``) comes out as the
      Russian word, and, where the English dictionary (hunspell-en-us) is
      installed, an English word typed on the Russian layout (``руддщ``) as
      the English one (off by default, as in lirno-convert).
    - ``keep_english``: with the dictionary stage and the English dictionary
      (hunspell-en-us), English words beside English ones stay as typed (on
      by default, as in the window and lirno-convert).
    - ``spelling``: Check Spelling, the sh guard and the corrector around
      the letter rules; off, the letter rules alone (``--no-spell``).
    - ``letters``: spellings in place of the built-in ones, by letter number
      1..33 (``{26: "w"}`` is ``--rule 26=w``).

    A wrong option raises ValueError. One translator may be used from many
    threads at once. It can be pickled (so its methods can be handed to
    Dask): each process that unpickles it keeps one translator with those
    options, and loads the dictionary once.
    """

    def __init__(
        self,
        *,
        stage: Stage = "full",
        direction: Direction = "both",
        latin_scheme: str = "lirno",
        dictionary: bool = True,
        dictionary_path: Optional[str] = None,
        keep_links: bool = True,
        keep_lone_brackets: bool = True,
        fix_layout: bool = False,
        keep_english: bool = True,
        spelling: bool = True,
        letters: Optional[Mapping[int, str]] = None,
    ) -> None:
        self._options = dict(
            stage=stage,
            direction=direction,
            latin_scheme=latin_scheme,
            dictionary=dictionary,
            dictionary_path=dictionary_path,
            keep_links=keep_links,
            keep_lone_brackets=keep_lone_brackets,
            fix_layout=fix_layout,
            keep_english=keep_english,
            spelling=spelling,
            letters=dict(letters or {}),
        )
        self._engine = _lirno.Translator(
            stage=stage,
            direction=direction,
            spelling=spelling,
            dictionary=dictionary,
            dictionary_path=dictionary_path,
            keep_links=keep_links,
            keep_lone_brackets=keep_lone_brackets,
            fix_layout=fix_layout,
            keep_english=keep_english,
            latin_scheme=latin_scheme,
            letters=dict(letters or {}),
        )

    def __reduce__(self) -> tuple[Any, tuple[Any, ...]]:
        return (_translator, (_key(self._options),))

    @property
    def has_dictionary(self) -> bool:
        """True when the dictionary stage has a dictionary loaded."""
        return self._engine.has_dictionary

    @overload
    def translate(self, text: str, *, explain: Literal[False] = False) -> str: ...

    @overload
    def translate(self, text: str, *, explain: Literal[True]) -> Explanation: ...

    def translate(self, text: str, *, explain: bool = False) -> Union[str, Explanation]:
        """Returns the translation of one text.

        With ``explain=True`` it returns an Explanation: the text and the
        words that the dictionary changed, each with what the rules gave and
        the runner-up reading.
        """
        if not explain:
            return self._engine.translate(text)
        translated, changes = self._engine.explain(text)
        return Explanation(
            translated,
            [
                Change(
                    start,
                    start + length,
                    translated[start : start + length],
                    rules,
                    runner_up,
                )
                for start, length, rules, runner_up in changes
            ],
        )

    def translate_many(self, texts: Iterable[str], *, threads: int = 0) -> list[str]:
        """Returns the translations of the texts, in order, each translated
        as a text of its own, on ``threads`` threads (0: one a core)."""
        if threads < 0:
            raise ValueError("threads must not be negative")
        return self._engine.translate_many(texts, threads)


_Key = tuple[tuple[str, Any], ...]


def _key(options: dict[str, Any]) -> _Key:
    """The options as a key: letters as sorted pairs, the rest sorted."""
    named = dict(options)
    named["letters"] = tuple(sorted((named.get("letters") or {}).items()))
    return tuple(sorted(named.items()))


@functools.lru_cache(maxsize=8)
def _translator(key: _Key) -> Translator:
    """The process's translator for the options of the key."""
    named = dict(key)
    named["letters"] = dict(named["letters"])
    return Translator(**named)


def _shared(options: dict[str, Any]) -> Translator:
    return _translator(_key(options))


@overload
def translate(
    text: str,
    *,
    direction: Direction = ...,
    latin_scheme: str = ...,
    dictionary: bool = ...,
    keep_links: bool = ...,
    keep_lone_brackets: bool = ...,
    fix_layout: bool = ...,
    keep_english: bool = ...,
    spelling: bool = ...,
    stage: Stage = ...,
    dictionary_path: Optional[str] = ...,
    letters: Optional[Mapping[int, str]] = ...,
    explain: Literal[False] = ...,
) -> str: ...


@overload
def translate(
    text: str,
    *,
    direction: Direction = ...,
    latin_scheme: str = ...,
    dictionary: bool = ...,
    keep_links: bool = ...,
    keep_lone_brackets: bool = ...,
    fix_layout: bool = ...,
    keep_english: bool = ...,
    spelling: bool = ...,
    stage: Stage = ...,
    dictionary_path: Optional[str] = ...,
    letters: Optional[Mapping[int, str]] = ...,
    explain: Literal[True],
) -> Explanation: ...


def translate(
    text: str,
    *,
    direction: Direction = "both",
    latin_scheme: str = "lirno",
    dictionary: bool = True,
    keep_links: bool = True,
    keep_lone_brackets: bool = True,
    fix_layout: bool = False,
    keep_english: bool = True,
    spelling: bool = True,
    stage: Stage = "full",
    dictionary_path: Optional[str] = None,
    letters: Optional[Mapping[int, str]] = None,
    explain: bool = False,
) -> Union[str, Explanation]:
    """Returns the translation of one text; the options are Translator's.

    The translator for the options is kept (up to eight sets of options), so
    the dictionary loads once.
    """
    shared = _shared(
        dict(
            direction=direction,
            latin_scheme=latin_scheme,
            dictionary=dictionary,
            keep_links=keep_links,
            keep_lone_brackets=keep_lone_brackets,
            fix_layout=fix_layout,
            keep_english=keep_english,
            spelling=spelling,
            stage=stage,
            dictionary_path=dictionary_path,
            letters=letters,
        )
    )
    if explain:
        return shared.translate(text, explain=True)
    return shared.translate(text)


def translate_many(
    texts: Iterable[str],
    *,
    direction: Direction = "both",
    latin_scheme: str = "lirno",
    dictionary: bool = True,
    keep_links: bool = True,
    keep_lone_brackets: bool = True,
    fix_layout: bool = False,
    keep_english: bool = True,
    spelling: bool = True,
    stage: Stage = "full",
    dictionary_path: Optional[str] = None,
    letters: Optional[Mapping[int, str]] = None,
    threads: int = 0,
) -> list[str]:
    """Returns the translations of the texts on all cores, in order; each
    text is translated on its own. Fits ``dask.bag.Bag.map_partitions``."""
    shared = _shared(
        dict(
            direction=direction,
            latin_scheme=latin_scheme,
            dictionary=dictionary,
            keep_links=keep_links,
            keep_lone_brackets=keep_lone_brackets,
            fix_layout=fix_layout,
            keep_english=keep_english,
            spelling=spelling,
            stage=stage,
            dictionary_path=dictionary_path,
            letters=letters,
        )
    )
    return shared.translate_many(texts, threads=threads)
