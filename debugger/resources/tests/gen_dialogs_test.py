#!/usr/bin/env python3
"""The dialog template generator: every control kind and flag becomes its table entry,
and a fault in a template stops the generator with the template's file and line."""
import os
import subprocess
import sys
import tempfile

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'gen_dialogs.py')

GOOD = '''dialog 500 "Every kind"
  0 group    -    "Range" 
  0 edit     1001 "" readonly number
  0 edit     1011 "" narrow
  0 edit     1013 "" wide
  0 combo    1002 "" droplist sorted
  1 check    1003 "&Check" group
  1 radio    1004 "&One" group
  1 radio    1005 "&Two"
  2 listbox  1006 "" sorted
  2 list     1007 "" report multi
  2 list     1008 "" report
  3 spin     1009 ""
  3 tab      1010 "" bottom
  3 slider   1012 ""
  4 button   IDOK "OK" default
  4 button   IDCANCEL "Cancel"
end
page 501 "A page"
  0 button   1330 "Color" ownerdraw
end
'''

EXPECTED = [
    '{65535, ControlKind::Group, "Range", 0, 0}',
    '{1001, ControlKind::Edit, "", ES_READONLY | ES_NUMBER, 0}',
    '{1011, ControlKind::Edit, "", ES_NARROW, 0}',
    '{1013, ControlKind::Edit, "", ES_WIDE, 0}',
    '{1002, ControlKind::Combo, "", CBS_DROPDOWNLIST | CBS_SORT, 0}',
    '{1003, ControlKind::Check, "&Check", WS_GROUP, 1}',
    '{1004, ControlKind::Radio, "&One", WS_GROUP, 1}',
    '{1005, ControlKind::Radio, "&Two", 0, 1}',
    '{1006, ControlKind::ListBox, "", LBS_SORT, 2}',
    '{1007, ControlKind::List, "", LVS_REPORT, 2}',
    '{1008, ControlKind::List, "", LVS_REPORT | LVS_SINGLESEL, 2}',
    '{1009, ControlKind::Spin, "", 0, 3}',
    '{1010, ControlKind::Tab, "", TCS_BOTTOM, 3}',
    '{1012, ControlKind::Slider, "", 0, 3}',
    '{1, ControlKind::Button, "OK", BS_DEFPUSHBUTTON, 4}',
    '{2, ControlKind::Button, "Cancel", 0, 4}',
    '{1330, ControlKind::Button, "Color", BS_OWNERDRAW, 0}',
    '{501, "A page", kDialog501, 1}',
]

# (template, the line the fault is on, the message)
BAD = [
    ('dialog 1 "A"\n  0 gauge 1001 ""\nend\n', 2, 'unknown control kind gauge'),
    ('dialog 1 "A"\n  0 static - ""\n  0 edit IDC_NAME ""\nend\n', 3, 'unknown control id IDC_NAME'),
    ('dialog 1 "A"\n  0 edit 1001 "" sorted\nend\n', 2, 'flag sorted does not apply to kind edit'),
    ('dialog 1 "A"\n  0 edit 1001 "" shiny\nend\n', 2, 'unknown flag shiny'),
    ('dialog 1 "A"\n  0 edit 1001 ""\n  1 check 1001 ""\nend\n', 3, 'control id 1001 is used twice in the dialog'),
    ('dialog 1 "A"\n  0 edit 65535 ""\nend\n', 2, 'control id 65535 is out of range'),
    ('dialog 1 "A"\n  0 edit 1001\nend\n', 2, 'bad control: 0 edit 1001'),
    ('page 1 "A"\n  0 button IDOK "OK"\nend\n', 2, 'a property page has no button 1: its sheet has it'),
    ('dialog 1 "A"\n  0 check 1001 "" ownerdraw\nend\n', 2, 'flag ownerdraw does not apply to kind check'),
]


def run(text, folder):
    source = os.path.join(folder, 'dialogs.txt')
    with open(source, 'w', encoding='utf-8') as f:
        f.write(text)
    out = os.path.join(folder, 'out.cpp')
    result = subprocess.run([sys.executable, GENERATOR, source, out], capture_output=True, text=True)
    return result, source, out


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        result, _, out = run(GOOD, folder)
        if result.returncode != 0:
            failures.append(f'good template refused: {result.stderr}')
        else:
            generated = open(out, encoding='utf-8').read()
            failures += [f'missing {entry}' for entry in EXPECTED if entry not in generated]
        for text, line, message in BAD:
            result, source, _ = run(text, folder)
            expected = f'{source}:{line}: error: {message}'
            if result.returncode == 0 or expected not in result.stderr:
                failures.append(f'expected "{expected}", got status {result.returncode}: {result.stderr.strip()}')
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
