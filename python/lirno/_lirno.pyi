# The extension module under the package lirno; use lirno's own names.
from typing import Iterable, Optional

version: str

class Translator:
    def __init__(
        self,
        *,
        stage: str,
        direction: str,
        spelling: bool,
        dictionary: bool,
        dictionary_path: Optional[str],
        keep_links: bool,
        keep_lone_brackets: bool,
        fix_layout: bool,
        keep_english: bool,
        latin_scheme: str,
        letters: dict[int, str],
    ) -> None: ...
    @property
    def has_dictionary(self) -> bool: ...
    def translate(self, text: str) -> str: ...
    def explain(self, text: str) -> tuple[str, list[tuple[int, int, str, str]]]: ...
    def translate_many(self, texts: Iterable[str], threads: int = ...) -> list[str]: ...
