"""The Python module against lirno-convert: the same bytes for the same
options, for one text and for many."""

import threading

import pytest

import lirno
from conftest import convert_records, explain_convert, run_convert

# Each row: the module's options and lirno-convert's arguments for them. The
# module keeps links, lone brackets and English words by default, as the
# window and lirno-convert do; lirno-convert turns them off with a stage or
# without Check Spelling, so the rows name them.
KEEP = ["--keep-links", "--keep-lone-brackets", "--keep-english"]
OPTIONS = [
    ({}, []),
    ({"keep_links": False}, ["--no-keep-links"]),
    ({"keep_lone_brackets": False}, ["--no-keep-lone-brackets"]),
    ({"keep_english": False}, ["--no-keep-english"]),
    ({"dictionary": False}, ["--no-dictionary"]),
    ({"spelling": False}, KEEP + ["--no-spell"]),
    ({"direction": "cyrillic"}, ["--direction", "cyrillic"]),
    ({"direction": "latin"}, ["--direction", "latin"]),
    ({"latin_scheme": "wikipedia"}, ["--latin-scheme", "wikipedia"]),
    ({"letters": {26: "w", 24: "ts"}}, ["--rule", "26=w", "--rule", "24=ts"]),
    ({"stage": "transliterate"}, KEEP + ["--stage", "transliterate"]),
    ({"stage": "dictionary"}, KEEP + ["--stage", "dictionary"]),
]


@pytest.mark.parametrize("options,args", OPTIONS, ids=[str(o) for o, _ in OPTIONS])
def test_translate_gives_lirno_converts_bytes(sample, options, args):
    expected = run_convert(args, sample.encode()).decode()
    assert lirno.translate(sample, **options) == expected
    assert lirno.Translator(**options).translate(sample) == expected


# Words typed on the wrong layout, both ways (the English one comes back
# where hunspell-en-us is installed, in lirno-convert alike).
@pytest.mark.parametrize("fix_layout,args", [(True, ["--fix-layout"]), (False, [])])
def test_fix_layout_gives_lirno_converts_bytes(fix_layout, args):
    text = "ghbdtn, ntktajy! руддщ privet\n"
    expected = run_convert(args, text.encode()).decode()
    assert lirno.translate(text, fix_layout=fix_layout) == expected
    assert (expected != lirno.translate(text)) == fix_layout


def test_translate_many_gives_the_records_of_z(sample_lines):
    expected = convert_records(sample_lines)
    assert lirno.translate_many(sample_lines) == expected
    translator = lirno.Translator()
    assert translator.translate_many(iter(sample_lines), threads=1) == expected
    assert translator.translate_many([]) == []


def test_translator_serves_python_threads(sample_lines):
    translator = lirno.Translator()
    expected = [translator.translate(line) for line in sample_lines[:60]]
    got = [None] * 8

    def work(slot):
        got[slot] = [translator.translate(line) for line in sample_lines[:60]]

    threads = [threading.Thread(target=work, args=(slot,)) for slot in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert got == [expected] * 8


def test_explain_names_the_changed_words():
    reading = lirno.translate("Пётр: v podezde, den", explain=True)
    assert reading.text == "Pyotr: в подъезде, день"
    assert [(c.word, c.rules) for c in reading.changes] == [
        ("подъезде", "подезде"),
        ("день", "ден"),
    ]
    for change in reading.changes:
        assert reading.text[change.start : change.end] == change.word
    assert lirno.translate("privet", explain=True).changes == []


def test_explain_gives_lirno_converts_runners_up(sample):
    # подъезде has no runner-up, вещь has one.
    text = sample + " vesch"
    expected = explain_convert(text)
    assert ("подезде", "подъезде", "") in expected
    assert expected[-1][1] == "вещь" and expected[-1][2]
    reading = lirno.Translator().translate(text, explain=True)
    assert [(c.rules, c.word, c.runner_up) for c in reading.changes] == expected


@pytest.mark.parametrize(
    "call,error",
    [
        (lambda: lirno.translate("x", direction="up"), ValueError),
        (lambda: lirno.translate("x", latin_scheme="klingon"), ValueError),
        (lambda: lirno.translate("x", letters={34: "x"}), ValueError),
        (lambda: lirno.translate("x", letters={1: "abcd"}), ValueError),
        (lambda: lirno.Translator(dictionary_path="/nonexistent/ru_XX"), OSError),
        (lambda: lirno.translate(b"privet"), TypeError),
        (lambda: lirno.translate("\ud800"), UnicodeEncodeError),
        (lambda: lirno.translate_many(["ok", 5]), TypeError),
        (lambda: lirno.translate_many(["ok"], threads=-1), ValueError),
    ],
)
def test_wrong_calls_raise(call, error):
    with pytest.raises(error):
        call()
