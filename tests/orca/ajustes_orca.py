"""Writes Orca's settings file for the walk: speech on through
speech-dispatcher in Spanish, key echo on (letters, numbers, signs, space),
no braille, no tutorial messages. Usage: ajustes_orca.py USER_SETTINGS_CONF"""
import json
import sys

perfil = {
    "profile": ["Default", "default"],
    "enableSpeech": True,
    "speechServerFactory": "speechdispatcherfactory",
    "enableKeyEcho": True,
    "enableAlphabeticKeys": True,
    "enableNumericKeys": True,
    "enablePunctuationKeys": True,
    "enableSpace": True,
    "enableModifierKeys": True,
    "enableFunctionKeys": True,
    "enableActionKeys": True,
    "enableNavigationKeys": False,
    "enableEchoByCharacter": False,
    "enableEchoByWord": False,
    "enableBraille": False,
    "enableBrailleMonitor": False,
    "enableTutorialMessages": False,
    "enableSound": False,
    "voices": {"default": {"established": False, "family": {"name": "es", "lang": "es", "dialect": "",
                                                             "variant": None}}},
}
ajustes = {"general": dict(perfil, startingProfile=["Default", "default"], activeProfile=["Default", "default"]),
           "pronunciations": {}, "keybindings": {}, "profiles": {"default": perfil}}
with open(sys.argv[1], "w", encoding="utf-8") as f:
    json.dump(ajustes, f, indent=2)
