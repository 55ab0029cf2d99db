"""What the scenarios of the insight pages share."""

import datetime


def months_before(now, count):
    """The first day (at noon) of each of the `count` complete months before this one."""
    year, month = now.year, now.month
    firsts = []
    for _ in range(count):
        month -= 1
        if month < 1:
            month, year = 12, year - 1
        firsts.append(datetime.datetime(year, month, 1, 12, tzinfo=datetime.timezone.utc))
    return firsts
