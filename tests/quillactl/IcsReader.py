#!/usr/bin/python3
# Reads an iCalendar file with a real parser (python3-icalendar) and prints what it found as
# JSON: the calendar's properties and, for each event and to-do, its fields, its alarms and
# the first occurrences its repetition rule gives (by python3-dateutil).
import json
import sys

import icalendar
from dateutil.rrule import rrulestr


def text(value):
    return None if value is None else str(value)


def when(value):
    return None if value is None else value.dt.isoformat()


def main():
    with open(sys.argv[1], 'rb') as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    out = {
        'name': calendar.name,
        'version': text(calendar.get('VERSION')),
        'prodid': text(calendar.get('PRODID')),
        'calname': text(calendar.get('X-WR-CALNAME')),
        'components': [],
    }
    for c in calendar.subcomponents:
        item = {
            'kind': c.name,
            'uid': text(c.get('UID')),
            'dtstamp': when(c.get('DTSTAMP')),
            'summary': text(c.get('SUMMARY')),
            'dtstart': when(c.get('DTSTART')),
            'dtend': when(c.get('DTEND')),
            'due': when(c.get('DUE')),
            'priority': c.get('PRIORITY'),
            'status': text(c.get('STATUS')),
            'percent': c.get('PERCENT-COMPLETE'),
            'rrule': None,
            'occurrences': [],
            'alarms': [],
        }
        if c.get('RRULE') is not None:
            rule = c.get('RRULE').to_ical().decode()
            item['rrule'] = rule
            start = c.get('DTSTART').dt
            occurrences = rrulestr(rule, dtstart=start)
            item['occurrences'] = [o.isoformat() for o in occurrences[:3]]
        for a in c.subcomponents:
            item['alarms'].append({
                'kind': a.name,
                'action': text(a.get('ACTION')),
                'trigger': str(a.get('TRIGGER').dt),
                'description': text(a.get('DESCRIPTION')),
            })
        out['components'].append(item)
    json.dump(out, sys.stdout)


main()
