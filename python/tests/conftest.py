"""Shared fixtures: every test checks that the library gave back every block it took from the
imaging kernel, and the corpus of real metafiles is found beside the sources."""

import gc
import os
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))  # the tests' helper modules

import kovec  # noqa: E402


@pytest.fixture(autouse=True)
def blocks_released():
    gc.collect()
    before = kovec.kernel_blocks()
    yield
    gc.collect()
    assert kovec.kernel_blocks() == before, "the library kept blocks of the imaging kernel"


def _corpus():
    here = os.environ.get("KOVEC_SOURCE_DIR") or os.path.dirname(os.path.abspath(__file__))
    up = os.path.abspath(here)
    for _ in range(6):
        candidate = os.path.join(up, "shared", "corpus", "dev")
        if os.path.isdir(candidate):
            return candidate
        up = os.path.dirname(up)
    return None


@pytest.fixture(scope="session")
def corpus():
    """The development corpus's folder (metafiles written by other programs)."""
    folder = _corpus()
    if folder is None:
        pytest.skip("no development corpus (shared/corpus/dev above the sources)")
    return folder


@pytest.fixture(scope="session")
def corpus_files(corpus):
    return sorted(os.path.join(corpus, n) for n in os.listdir(corpus))

