// Numeric ids of the program's resources, shared by moony-paws.rc and the code.
#pragma once

#define IDI_MOONY_PAWS 101
// The sprite sheet, which the drawing code reads as a grid of 42 by 42 pixel cells.
#define IDB_SPRITES 103
#define IDD_ABOUT 104
#define IDM_POPUP 105
#define IDB_SILHOUETTE 107
#define IDC_CAT 108
// The cursor shown while the pet is held.
#define IDC_GRAB 109
#define IDB_LOGO 110
#define IDB_FILM_FRAME 111
#define IDB_PERFORATION 112
#define IDD_OPTION 113
#define IDB_PORTRAIT 114

// The Option dialog's radio buttons: memory stands for display mode 1, CPU for 2 and normal (1006)
// for 0.
#define IDC_MODE_MEMORY 1000
#define IDC_MODE_CPU 1001
#define IDC_TOP_MARGIN 1002
#define IDC_LEFT_MARGIN 1003
#define IDC_BOTTOM_MARGIN 1004
#define IDC_RIGHT_MARGIN 1005
#define IDC_MODE_NORMAL 1006
#define IDC_SPEED 1007
#define IDC_SCALE 1008
#define IDC_WORK_AREA 1009
#define IDC_FULL_SCREEN 1010
#define IDC_START_AT_LOGIN 1012
#define IDC_WALK_ON_WINDOWS 1020
#define IDC_CATS 1021
#define IDC_PET 1022
#define IDC_PET_CAT 1023
#define IDC_TRAY_ICON 1024

#define IDM_EXIT 40004
#define IDM_ABOUT 40005
#define IDM_CONTINUE 40006
#define IDM_OPTION 40007

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
