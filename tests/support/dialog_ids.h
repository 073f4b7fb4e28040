// The story dialogs the game opens by number: the puzzle screen's start and
// end dialogs and the village's story dialogs.
#pragma once

inline constexpr int kPuzzleDialogIds[] = {1004, 1005, 1006, 1009, 1010, 1012, 1013, 1017, 1018, 1022, 1023, 1026,
                                           1027, 1033, 1034, 1035, 1036, 1039, 1040, 1045, 1046, 1049, 1050, 2006,
                                           2007, 2008, 2012, 2015, 2029, 2030, 2031, 2035, 2036, 2037, 2038, 2039};

static_assert(sizeof(kPuzzleDialogIds) / sizeof(int) == 36, "36 puzzle dialogs");

inline constexpr int kVillageDialogIds[] = {
    1001, 1002, 1003, 1007, 1008, 1011, 1014, 1015, 1016, 1019, 1020, 1021, 1024, 1025, 1028, 1029, 1030, 1031,
    1032, 1037, 1038, 1041, 1042, 1043, 1044, 1047, 1048, 1051, 2001, 2002, 2003, 2004, 2005, 2009, 2010, 2011,
    2013, 2014, 2016, 2017, 2018, 2019, 2020, 2021, 2022, 2024, 2025, 2026, 2027, 2028, 2032, 2034, 2040};
