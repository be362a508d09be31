#!/bin/sh
# The package's tests as a user gets it: a fresh virtual environment (seeing Debian's pytest and
# Dask), the wheel installed into it with no registry, and pytest run from outside the sources.
# Usage: run_in_venv.sh PYTHON WHEEL_DIR VENV_DIR TESTS_DIR
set -eu
python=$1 wheels=$2 venv=$3 tests=$4
rm -rf "$venv"
"$python" -m venv --system-site-packages "$venv"
"$venv/bin/python" -m pip install --quiet --no-index --no-deps --no-cache-dir "$wheels"/kovec-*.whl
cd "$venv"
exec "$venv/bin/python" -m pytest -q -p no:cacheprovider --import-mode=importlib "$tests"
