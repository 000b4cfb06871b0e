#include "screen/render_screen.h"

#include <allegro.h>

#include "app/frame_pacer.h"
#include "app/session.h"
#include "screen/layout.h"

void compose_screen(void) {
    BITMAP *bb = session.back_buffer;
    int W = session.palette_frame_image->w;
    int Wp = session.palette_image->w;
    int left = WINDOW_W - W;

    clear_to_color(bb, makecol(0, 0, 64));
    if (session.menu_bar_image)
        blit(session.menu_bar_image, bb, 0, 0, 0, 0, session.menu_bar_image->w,
             session.menu_bar_image->h);
    BITMAP *tools = session.tool_icons[session.current_tool];
    blit(tools, bb, 0, 0, TOOL_BAR_X, TOOL_BAR_Y, tools->w, tools->h);
    blit(session.palette_frame_image, bb, 0, 0, left, PALETTE_FRAME_Y, W,
         session.palette_frame_image->h);
    blit(session.palette_image, bb, 0, 0, WINDOW_W - 1 - Wp, PALETTE_GRID_Y, Wp,
         session.palette_image->h);
    rectfill(bb, left + SWATCH_PRIMARY_DX, SWATCH_Y1, left + SWATCH_PRIMARY_DX + SWATCH_W - 1,
             SWATCH_Y2, session.primary_color);
    rectfill(bb, left + SWATCH_SECONDARY_DX, SWATCH_Y1, left + SWATCH_SECONDARY_DX + SWATCH_W - 1,
             SWATCH_Y2, session.secondary_color);
    clear_to_color(session.loupe, makecol(0, 0, 0));
    if (session.hover_color >= 0)
        rectfill(bb, left + LOUPE_DX, HOVER_SWATCH_Y1, left + LOUPE_DX + LOUPE_W - 1,
                 HOVER_SWATCH_Y2, session.hover_color);
}

void render_screen(void) {
    compose_screen();
    wait_before_retrace();
    vsync();
    restart_retrace_count();
    blit(session.back_buffer, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
}
