import QtQuick
import Norvi

SectionScreen { ThumbsContent { } }
