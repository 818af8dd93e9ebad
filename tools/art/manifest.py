"""Every sprite the app loads: name -> (width, height, tintable). Tintable sprites are white (and
grey/black shading only), so the Image colour gives them their colour."""

ICONS = ["icon_call", "icon_song", "icon_keypad", "icon_download", "icon_cancel", "icon_play", "icon_pause",
         "icon_lock", "icon_settings", "icon_back", "icon_close", "icon_check", "icon_top", "icon_hangup",
         "icon_shuffle", "icon_download_all", "icon_trash", "icon_bell", "icon_mail", "icon_music", "icon_next",
         "icon_prev", "icon_edit", "icon_plus", "icon_unlock", "icon_back10", "icon_forward10", "icon_moon"]

SPRITES = {name: (128, 128, True) for name in ICONS}
SPRITES.update({
    "button_pill": (320, 120, True),
    "popup_frame": (640, 480, True),
    "tab_mark": (160, 40, True),
    "progress_track": (400, 40, True),
    "progress_fill": (400, 40, True),
    "toggle_on": (160, 96, True),
    "toggle_off": (160, 96, True),
    "check_on": (96, 96, True),
    "check_off": (96, 96, True),
    "round_shadow": (256, 256, True),
    "xylophone_key": (180, 180, True),
    "logo": (512, 512, False),
    "dalbo_face": (256, 256, False),
    "tutorial_1": (640, 640, False),
    "tutorial_2": (640, 640, False),
    "tutorial_3": (640, 640, False),
    "tutorial_4": (640, 640, False),
    "tutorial_5": (640, 640, False),
    "gate_red": (240, 240, False),
    "gate_yellow": (240, 240, False),
    "gate_blue": (240, 240, False),
    "phone_key": (180, 180, False),
    "piano_key": (180, 180, False),
    "keypad_effect": (600, 200, False),
    "ringing_ring": (512, 512, False),
    "thumb_placeholder": (256, 256, False),
    "event_placeholder": (620, 800, False),
})
