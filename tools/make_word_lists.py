"""Builds the game's word files from the SCOWL lists that Debian installs.

answers.txt  common everyday five- and six-letter words, in a fixed shuffled
             order: the order is the sequence of daily words.
accepted.txt five- to seven-letter words a player may enter, sorted.
README       where the words come from, with SCOWL's copyright and licence.

Usage: make_word_lists.py SCOWL_DIR COPYRIGHT_FILE EXCLUSIONS_FILE OUT_DIR SCOWL_VERSION
The output depends on nothing but the inputs, so two runs give identical files.
"""

import hashlib
import re
import sys
from pathlib import Path

# Small SCOWL sizes hold the everyday vocabulary; words of the common
# "english" category are spelled alike in every variety of English.
ANSWER_CATEGORIES = ["english"]
ANSWER_SIZES = [10, 20, 35]
# Stems are looked up in a wider list so that inflections of common words are
# recognised even when the stem itself is a little rarer.
STEM_CATEGORIES = ["english", "american", "british"]
STEM_SIZES = [10, 20, 35, 40, 50]
# Guesses: every regional spelling, up to the "large" size.
ACCEPTED_CATEGORIES = ["english", "american", "british", "canadian", "australian"]
ACCEPTED_SIZES = [10, 20, 35, 40, 50, 55, 60, 70]
# Changing the seed reorders every future daily word; never change it once shipped.
SHUFFLE_SEED = "zirurize-answers-1"

LOWER_WORD = re.compile(r"[a-z]+")


def load_words(scowl_dir, categories, sizes):
    """Lower-case plain-letter words (no capitals, apostrophes or accents)."""
    words = set()
    for category in categories:
        for size in sizes:
            path = scowl_dir / f"{category}-words.{size}"
            if not path.exists():
                continue
            for line in path.read_text(encoding="utf-8").splitlines():
                word = line.strip()
                if LOWER_WORD.fullmatch(word):
                    words.add(word)
    return words


def load_exclusions(path):
    words = set()
    for line in path.read_text(encoding="utf-8").splitlines():
        word = line.split("#", 1)[0].strip()
        if word:
            words.add(word)
    return words


def is_plural(word, stems):
    if word.endswith("ss"):
        return False
    candidates = []
    if word.endswith("s"):
        candidates += [word[:-1]]
    if word.endswith("es"):
        candidates += [word[:-2]]
    if word.endswith("ies"):
        candidates += [word[:-3] + "y", word[:-3] + "ey"]
    if word.endswith("ves"):
        candidates += [word[:-3] + "f", word[:-3] + "fe"]
    if word.endswith("ses"):
        candidates += [word[:-2] + "is"]
    if word.endswith("zzes"):
        candidates += [word[:-3]]
    if word.endswith("men"):
        candidates += [word[:-3] + "man"]
    return any(c in stems for c in candidates)


def is_verb_form(word, stems):
    """Regular past tenses and present participles of a stem in the list."""
    if word == "thing":
        return False
    if word.endswith("ed"):
        base = word[:-2]
        if base in stems or word[:-1] in stems:
            return True
        if word.endswith("ied") and word[:-3] + "y" in stems:
            return True
        if len(base) > 2 and base[-1] == base[-2] and base[:-1] in stems:
            return True
    if word.endswith("ing"):
        base = word[:-3]
        if base in stems or base + "e" in stems:
            return True
        if len(base) > 2 and base[-1] == base[-2] and base[:-1] in stems:
            return True
    return False


def is_comparative(word, stems):
    """"nicer" and "nicest" go when the list holds the other degree too."""
    if word.endswith("est"):
        return any(c in stems for c in (word[:-3] + "er", word[:-2] + "r", word[:-4] + "ier"))
    if word.endswith("er"):
        return any(c in stems for c in (word[:-2] + "est", word[:-1] + "st", word[:-3] + "iest"))
    return False


def is_answer(word, stems, exclusions):
    return (
        len(word) in (5, 6)
        and word not in exclusions
        and not is_plural(word, stems)
        and not is_verb_form(word, stems)
        and not is_comparative(word, stems)
    )


def shuffled(words):
    """A fixed pseudo-random order that does not depend on the Python version."""
    key = lambda w: hashlib.sha256(f"{SHUFFLE_SEED}:{w}".encode("ascii")).hexdigest()
    return sorted(words, key=key)


def write_lines(path, words):
    path.write_text("".join(w.upper() + "\n" for w in words), encoding="ascii", newline="\n")


def readme_text(copyright_text, version, answers, accepted):
    fives = sum(1 for w in answers if len(w) == 5)
    sixes = len(answers) - fives
    return (
        "Word files of the game\n"
        "======================\n"
        "\n"
        "answers.txt   the hidden words: " + f"{fives} five-letter and {sixes} six-letter words,\n"
        "              one per line, in the order of the daily words.\n"
        "accepted.txt  " + f"{len(accepted)} five- to seven-letter words accepted as guesses.\n"
        "\n"
        "Both files are generated by tools/make_word_lists.sh from SCOWL (Spell\n"
        f"Checker Oriented Word Lists) version {version} as packaged by Debian. Do not\n"
        "edit them by hand: the daily words follow the order of answers.txt, so a\n"
        "shipped order must never change.\n"
        "\n"
        "The word lists are derived from SCOWL. Its copyright notice and licence\n"
        "follow, as Debian ships them in /usr/share/doc/scowl/copyright.\n"
        "\n"
        "------------------------------------------------------------------------\n"
        "\n" + copyright_text
    )


def main(argv):
    scowl_dir, copyright_file, exclusions_file, out_dir = (Path(a) for a in argv[1:5])
    version = argv[5]
    stems = load_words(scowl_dir, STEM_CATEGORIES, STEM_SIZES)
    exclusions = load_exclusions(exclusions_file)
    candidates = load_words(scowl_dir, ANSWER_CATEGORIES, ANSWER_SIZES)
    answers = shuffled(w for w in candidates if is_answer(w, stems, exclusions))
    accepted = load_words(scowl_dir, ACCEPTED_CATEGORIES, ACCEPTED_SIZES)
    accepted = sorted(w for w in accepted | set(answers) if 5 <= len(w) <= 7)

    out_dir.mkdir(parents=True, exist_ok=True)
    write_lines(out_dir / "answers.txt", answers)
    write_lines(out_dir / "accepted.txt", accepted)
    copyright_text = copyright_file.read_text(encoding="utf-8")
    (out_dir / "README").write_text(
        readme_text(copyright_text, version, answers, accepted), encoding="utf-8", newline="\n"
    )
    fives = sum(1 for w in answers if len(w) == 5)
    print(f"answers: {fives} five-letter, {len(answers) - fives} six-letter; accepted: {len(accepted)}")


if __name__ == "__main__":
    main(sys.argv)
