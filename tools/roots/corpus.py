"""What a model of the root corpus is, for make_references.py.

A model is its unknowns, their guesses (and bounds) in the units of the base file,
its equations as lists of the terms whose sum is zero (left-side terms, then the
right-side terms negated, each as the model file writes it), and the files that
write it: the base file NAME.txt and its twins NAME.SUFFIX.txt in other units
(each unknown's value there is a factor times its base value) or with other lines.
"""
from dataclasses import dataclass, field
from typing import Callable, Optional

import mpmath as mp

mp.mp.dps = 50

# The program's PI: the 12-digit decimal, not the full constant.
PROGRAM_PI = mp.mpf("3.14159265359")


def num(text):
    """A decimal constant as the model file writes it."""
    return mp.mpf(text)


def eq(left, right=()):
    """The terms of 'left = right', each side a list of terms."""
    return list(left) + [-t for t in right]


@dataclass
class Twin:
    """A second file of the model: its suffix, the factor of each unknown whose
    value differs (value there = factor * base value), what it changes."""
    suffix: str
    factors: dict
    note: str
    extra_guesses: dict = field(default_factory=dict)  # unknowns of its own
    extra_root: dict = field(default_factory=dict)


@dataclass
class Model:
    name: str
    title: str
    unknowns: list
    guess: dict
    equations: Callable  # dict of mp values -> list of term lists
    how: str
    twins: list
    roots: Optional[Callable] = None  # () -> list of root dicts; default: findroot from start
    start: Optional[dict] = None  # findroot's start when not the guesses
    bounds: dict = field(default_factory=dict)  # name -> (lower, upper), None for none
    no_root: Optional[str] = None  # why there is no root within the bounds
    held: Optional[str] = None  # with no_root: the variable its bound holds, which the failure must name
    singular: Optional[str] = None  # why the Jacobian is singular at the root
    zero_scale: dict = field(default_factory=dict)  # name -> the size its tolerance is relative to, for a root of 0
    banded: bool = False  # too large for findroot: its roots() polishes itself
