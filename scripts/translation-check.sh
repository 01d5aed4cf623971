#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every text the code, the forms and the tools mark for translation has a finished English entry in its own
# context: lupdate is run over src/, resources/ui/ and tools/ into a copy of translations/sorvel_en.ts
# (never the file itself, which is kept by hand), and any entry it had to add (marked
# unfinished, even with a translation guessed from another context) fails the check.
#   scripts/translation-check.sh [path/to/lupdate]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
LUPDATE=${1:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
[ -x "$LUPDATE" ] || { echo "translation-check: lupdate is missing (qt6-l10n-tools)"; exit 1; }
WORK=$(mktemp -d); trap 'rm -rf "$WORK"' EXIT
cp "$ROOT/translations/sorvel_en.ts" "$WORK/check.ts"
(cd "$ROOT" && "$LUPDATE" -silent -locations none src resources/ui tools -ts "$WORK/check.ts" >/dev/null 2>&1)
python3 - "$WORK/check.ts" <<'PY'
import sys
import xml.etree.ElementTree as ET
missing = []
for context in ET.parse(sys.argv[1]).getroot().iter('context'):
    name = context.findtext('name')
    for message in context.iter('message'):
        if message.find('translation').get('type') == 'unfinished':
            missing.append(f"{name}: {message.findtext('source')[:70]!r}")
if missing:
    print("translation-check: texts without a finished English entry in their context:")
    print("\n".join("  " + m for m in missing))
    sys.exit(1)
print("translation-check: PASS")
PY
