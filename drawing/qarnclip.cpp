/*
 * Registers the drawing stream's format name with the platform clipboard and returns the id it
 * gets.
 */
#include "drawing/qarnclip.h"

unsigned RegisterQarnClipboardFormat(platform::CClipboard& clipboard) {
    return clipboard.RegisterFormat(kQarnClipboardFormatName);
}
