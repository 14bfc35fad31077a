<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>lirno::AboutWindow</name>
    <message>
        <source>Velmor&apos;s Lirno by</source>
        <translation>Velmor&apos;s Lirno от</translation>
    </message>
    <message>
        <source>The best program in the world !!!</source>
        <translation>Лучшая программа в мире!!!</translation>
    </message>
    <message>
        <source>Genius</source>
        <translation>Гений</translation>
    </message>
    <message>
        <source>Version %1.%2.%3</source>
        <translation>Версия %1.%2.%3</translation>
    </message>
</context>
<context>
    <name>lirno::AtomicWrite</name>
    <message>
        <source>it is a folder, not a file</source>
        <translation>это папка, а не файл</translation>
    </message>
    <message>
        <source>it is a device, not a regular file</source>
        <translation>это устройство, а не обычный файл</translation>
    </message>
    <message>
        <source>it is a pipe, not a regular file</source>
        <translation>это канал, а не обычный файл</translation>
    </message>
    <message>
        <source>it is a socket, not a regular file</source>
        <translation>это сокет, а не обычный файл</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>это не обычный файл</translation>
    </message>
</context>
<context>
    <name>lirno::ClipboardCommands</name>
    <message>
        <source>The clipboard holds no text to convert, only other data such as a picture.</source>
        <translation>В буфере обмена нет текста для преобразования&#xa0;— только другие данные, например изображение.</translation>
    </message>
    <message>
        <source>The clipboard holds no text to convert.</source>
        <translation>В буфере обмена нет текста для преобразования.</translation>
    </message>
    <message>
        <source>Converted on the clipboard: %1</source>
        <translation>Текст в буфере обмена преобразован: %1</translation>
    </message>
    <message>
        <source>The selection, converted, is on the clipboard, ready to paste over it: %1</source>
        <translation>Выделенный текст преобразован и помещён в буфер обмена&#xa0;— его можно вставить вместо выделенного: %1</translation>
    </message>
</context>
<context>
    <name>lirno::GlobalShortcuts</name>
    <message>
        <source>%1 is already the global shortcut of another command.</source>
        <translation>Сочетание %1 уже назначено другой команде.</translation>
    </message>
    <message>
        <source>This desktop does not offer global shortcuts to programs.</source>
        <translation>Эта среда рабочего стола не даёт программам назначать глобальные сочетания клавиш.</translation>
    </message>
</context>
<context>
    <name>lirno::InputMethodDialog</name>
    <message>
        <source>&lt;p&gt;&lt;b&gt;GNOME:&lt;/b&gt; Settings › Keyboard › Input Sources › + › Russian › Lirno.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;KDE Plasma:&lt;/b&gt; System Settings › Keyboard › Virtual Keyboard: choose Fcitx 5; then add Lirno in fcitx5-configtool.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Any desktop with IBus:&lt;/b&gt; run &lt;code&gt;ibus engine lirno&lt;/code&gt;, or add Lirno in ibus-setup.&lt;/p&gt;
&lt;p&gt;Type translit as usual: the word shows as Lirno reads it and goes in with Space, punctuation or Enter. Tab shows the other readings, Escape keeps the Latin, Shift+Space turns Lirno off and on. The input method reads these settings when it starts.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;GNOME:&lt;/b&gt; Настройки › Клавиатура › Источники ввода › + › Русский › Lirno.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;KDE Plasma:&lt;/b&gt; Параметры системы › Клавиатура › Виртуальная клавиатура: выберите Fcitx 5, затем добавьте Lirno в fcitx5-configtool.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Любой рабочий стол с IBus:&lt;/b&gt; выполните &lt;code&gt;ibus engine lirno&lt;/code&gt; или добавьте Lirno в ibus-setup.&lt;/p&gt;
&lt;p&gt;Набирайте транслит как обычно: слово показывается так, как его читает Lirno, и вставляется пробелом, знаком препинания или Enter. Tab показывает другие прочтения, Escape оставляет латиницу, Shift+Пробел выключает и включает Lirno. Метод ввода читает эти настройки при запуске.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Input Method</source>
        <translation>Метод ввода</translation>
    </message>
    <message>
        <source>The Lirno input method is installed for IBus and Fcitx 5.</source>
        <translation>Метод ввода Lirno установлен для IBus и Fcitx 5.</translation>
    </message>
    <message>
        <source>The Lirno input method is installed for %1.</source>
        <translation>Метод ввода Lirno установлен для %1.</translation>
    </message>
    <message>
        <source>The Lirno input method is not installed.</source>
        <translation>Метод ввода Lirno не установлен.</translation>
    </message>
    <message>
        <source>%1 is running.</source>
        <translation>%1 запущен.</translation>
    </message>
    <message>
        <source>Neither IBus nor Fcitx 5 is running.</source>
        <translation>Ни IBus, ни Fcitx 5 не запущен.</translation>
    </message>
    <message>
        <source>Fix Wrong &amp;Layout</source>
        <translation>Исправлять неверную &amp;раскладку</translation>
    </message>
    <message>
        <source>&amp;Convert in place:</source>
        <translation>&amp;Преобразовать на месте:</translation>
    </message>
</context>
<context>
    <name>lirno::LatinScheme</name>
    <message>
        <source>Passport (ICAO Doc 9303)</source>
        <translation>Загранпаспорт (ICAO Doc 9303)</translation>
    </message>
    <message>
        <source>GOST 7.79-2000, system B</source>
        <translation>ГОСТ 7.79-2000, система Б</translation>
    </message>
    <message>
        <source>BGN/PCGN</source>
        <translation>BGN/PCGN</translation>
    </message>
    <message>
        <source>Wikipedia style</source>
        <translation>Как в Википедии</translation>
    </message>
    <message>
        <source>ISO 9 (with diacritics)</source>
        <translation>ISO 9 (с диакритикой)</translation>
    </message>
    <message>
        <source>Chat style</source>
        <translation>Как в чатах</translation>
    </message>
</context>
<context>
    <name>lirno::MainWindow</name>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Текстовые файлы (*.txt)</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message numerus="yes">
        <source>%n word(s)</source>
        <translation>
            <numerusform>%n слово</numerusform>
            <numerusform>%n слова</numerusform>
            <numerusform>%n слов</numerusform>
        </translation>
    </message>
    <message>
        <source>Converting… %1%</source>
        <translation>Перевод… %1%</translation>
    </message>
    <message>
        <source>Text files, %1 (*.txt)</source>
        <translation>Текстовые файлы, %1 (*.txt)</translation>
    </message>
    <message numerus="yes">
        <source>%n character(s) cannot be written in %1 and would become &quot;?&quot;. Save anyway?</source>
        <translation>
            <numerusform>%n знак нельзя записать в кодировке %1, он станет «?». Всё равно сохранить?</numerusform>
            <numerusform>%n знака нельзя записать в кодировке %1, они станут «?». Всё равно сохранить?</numerusform>
            <numerusform>%n знаков нельзя записать в кодировке %1, они станут «?». Всё равно сохранить?</numerusform>
        </translation>
    </message>
    <message>
        <source>Velmor&apos;s Lirno</source>
        <translation>Velmor&apos;s Lirno</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть…</translation>
    </message>
    <message>
        <source>Reopen with &amp;Encoding</source>
        <translation>Открыть заново в &amp;кодировке</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Сохранить как…</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>Отм&amp;енить</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Вст&amp;авить</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Очистить</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>В&amp;ыделить всё</translation>
    </message>
    <message>
        <source>Convert Clip&amp;board</source>
        <translation>Преобразовать &amp;буфер обмена</translation>
    </message>
    <message>
        <source>Convert &amp;Selection</source>
        <translation>Преобразовать &amp;выделенный текст</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>Пара&amp;метры</translation>
    </message>
    <message>
        <source>&amp;Auto Start</source>
        <translation>&amp;Автозапуск</translation>
    </message>
    <message>
        <source>Start in the &amp;Tray</source>
        <translation>Запускать в &amp;трее</translation>
    </message>
    <message>
        <source>&amp;Enabled</source>
        <translation>&amp;Включено</translation>
    </message>
    <message>
        <source>&amp;Select Font</source>
        <translation>&amp;Шрифт</translation>
    </message>
    <message>
        <source>&amp;Input text...</source>
        <translation>&amp;Исходный текст…</translation>
    </message>
    <message>
        <source>&amp;Output text...</source>
        <translation>Текст &amp;перевода…</translation>
    </message>
    <message>
        <source>A&amp;uto Translation</source>
        <translation>Авто&amp;перевод</translation>
    </message>
    <message>
        <source>&amp;Direction</source>
        <translation>&amp;Направление</translation>
    </message>
    <message>
        <source>Keep &amp;Links</source>
        <translation>Не переводить &amp;ссылки</translation>
    </message>
    <message>
        <source>Keep Lone &amp;Brackets</source>
        <translation>Оставлять одиночные ско&amp;бки</translation>
    </message>
    <message>
        <source>&amp;Fix Wrong Layout</source>
        <translation>Исправлять &amp;раскладку</translation>
    </message>
    <message>
        <source>Scroll To&amp;gether</source>
        <translation>Прокручивать &amp;вместе</translation>
    </message>
    <message>
        <source>Shor&amp;tcuts...</source>
        <translation>&amp;Горячие клавиши…</translation>
    </message>
    <message>
        <source>&amp;Rules</source>
        <translation>Пра&amp;вила</translation>
    </message>
    <message>
        <source>&amp;Rules...</source>
        <translation>Пра&amp;вила…</translation>
    </message>
    <message>
        <source>Check &amp;Spelling</source>
        <translation>Проверка &amp;орфографии</translation>
    </message>
    <message>
        <source>&amp;Dictionary</source>
        <translation>&amp;Словарь</translation>
    </message>
    <message>
        <source>Keep English &amp;Words</source>
        <translation>Оставлять &amp;английские слова</translation>
    </message>
    <message>
        <source>&amp;Latin Scheme</source>
        <translation>Схема &amp;латиницы</translation>
    </message>
    <message>
        <source>&amp;Translate</source>
        <translation>Пе&amp;ревести</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;Translation Rules</source>
        <translation>&amp;Правила перевода</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;О программе…</translation>
    </message>
    <message>
        <source>&amp;Maximize</source>
        <translation>&amp;Развернуть</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>Во&amp;сстановить</translation>
    </message>
    <message>
        <source>Put right the words that the rules alone get wrong, with the Russian dictionary.</source>
        <translation>Исправлять по русскому словарю слова, которые одни правила переводят неверно.</translation>
    </message>
    <message>
        <source>No Russian dictionary was found. Install the hunspell-ru package for the Russian dictionary.</source>
        <translation>Русский словарь не найден. Установите пакет hunspell-ru с русским словарём.</translation>
    </message>
    <message>
        <source>Leave English words as typed where the words beside them are English too.</source>
        <translation>Оставлять английские слова как есть, если слова рядом тоже английские.</translation>
    </message>
    <message>
        <source>No English dictionary was found. Install the hunspell-en-us package to keep English words as typed.</source>
        <translation>Английский словарь не найден. Установите пакет hunspell-en-us, чтобы английские слова оставались как есть.</translation>
    </message>
    <message>
        <source>Quit?</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Lirno</source>
        <translation>Lirno</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be read: %2.</source>
        <translation>Не удалось прочитать файл «%1»: %2.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be saved: %2.</source>
        <translation>Не удалось сохранить файл «%1»: %2.</translation>
    </message>
    <message>
        <source>&amp;UTF-8</source>
        <translation>&amp;UTF-8</translation>
    </message>
    <message>
        <source>UTF-1&amp;6</source>
        <translation>UTF-1&amp;6</translation>
    </message>
    <message>
        <source>&amp;Windows-1251</source>
        <translation>&amp;Windows-1251</translation>
    </message>
    <message>
        <source>&amp;KOI8-R</source>
        <translation>&amp;KOI8-R</translation>
    </message>
    <message>
        <source>&amp;CP866</source>
        <translation>&amp;CP866</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not look like a text file. Open it anyway?</source>
        <translation>Файл «%1» не похож на текстовый. Всё равно открыть его?</translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s) of &quot;%1&quot; could not be read as %2 and show as «�».</source>
        <translation>
            <numerusform>%n байт файла «%1» не удалось прочитать в кодировке %2, он показан как «�».</numerusform>
            <numerusform>%n байта файла «%1» не удалось прочитать в кодировке %2, они показаны как «�».</numerusform>
            <numerusform>%n байт файла «%1» не удалось прочитать в кодировке %2, они показаны как «�».</numerusform>
        </translation>
    </message>
    <message>
        <source>Start at logon could not be set.</source>
        <translation>Не удалось настроить запуск при входе в систему.</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; cannot be used: %2. Lirno starts with its default settings and keeps changes for this run only.</source>
        <translation>Файл настроек «%1» нельзя использовать: %2. Lirno начинает работу с настройками по умолчанию, а изменения сохранятся только до выхода из программы.</translation>
    </message>
    <message>
        <source>The settings could not be saved to &quot;%1&quot;: %2. The file keeps the settings it had.</source>
        <translation>Не удалось сохранить настройки в файл «%1»: %2. В файле остались прежние настройки.</translation>
    </message>
    <message>
        <source>&amp;Both ways</source>
        <translation>В &amp;обе стороны</translation>
    </message>
    <message>
        <source>To &amp;Cyrillic</source>
        <translation>В &amp;кириллицу</translation>
    </message>
    <message>
        <source>To &amp;Latin</source>
        <translation>В &amp;латиницу</translation>
    </message>
    <message>
        <source>The spellings of the Rules editor</source>
        <translation>Написания из редактора правил</translation>
    </message>
    <message>
        <source>Do you want to quit?</source>
        <translation>Вы действительно хотите выйти?</translation>
    </message>
    <message>
        <source>&amp;Input Method...</source>
        <translation>&amp;Метод ввода…</translation>
    </message>
    <message>
        <source>The dictionary cannot be used: %1.</source>
        <translation>Словарь нельзя использовать: %1.</translation>
    </message>
    <message>
        <source>The word list &quot;%1&quot; could not be saved: %2.</source>
        <translation>Не удалось сохранить список слов «%1»: %2.</translation>
    </message>
</context>
<context>
    <name>lirno::OutputMarks</name>
    <message>
        <source>Rules alone: %1</source>
        <translation>Только по правилам: %1</translation>
    </message>
</context>
<context>
    <name>lirno::PortalGlobalShortcuts</name>
    <message>
        <source>This desktop does not offer global shortcuts to programs (it has no global shortcuts portal).</source>
        <translation>Эта среда рабочего стола не даёт программам назначать глобальные сочетания клавиш (в ней нет портала глобальных сочетаний).</translation>
    </message>
    <message>
        <source>%1 cannot be a global shortcut: it needs Ctrl, Alt or the logo key, or a function key.</source>
        <translation>%1 не может быть глобальным сочетанием: нужна клавиша Ctrl, Alt или клавиша с логотипом либо функциональная клавиша.</translation>
    </message>
    <message>
        <source>Convert Clipboard</source>
        <translation>Преобразовать буфер обмена</translation>
    </message>
    <message>
        <source>Convert Selection</source>
        <translation>Преобразовать выделенный текст</translation>
    </message>
    <message>
        <source>The desktop did not give %1 to the program as a global shortcut.</source>
        <translation>Среда рабочего стола не назначила программе глобальное сочетание %1.</translation>
    </message>
</context>
<context>
    <name>lirno::PrimarySelection</name>
    <message>
        <source>This desktop has no primary selection: select the text and copy it, then convert the clipboard.</source>
        <translation>В этой среде рабочего стола нет первичного выделения: выделите текст, скопируйте его и преобразуйте буфер обмена.</translation>
    </message>
    <message>
        <source>No text is selected in any program.</source>
        <translation>Ни в одной программе не выделен текст.</translation>
    </message>
</context>
<context>
    <name>lirno::ReadingMenu</name>
    <message>
        <source>As typed: %1</source>
        <translation>Как набрано: %1</translation>
    </message>
    <message>
        <source>&amp;Always Read It So</source>
        <translation>&amp;Всегда читать так</translation>
    </message>
    <message>
        <source>&amp;Keep It As Typed</source>
        <translation>&amp;Оставлять как набрано</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>Отм&amp;енить</translation>
    </message>
</context>
<context>
    <name>lirno::RulesEditor</name>
    <message>
        <source>Rules of translition...</source>
        <translation>Правила транслитерации…</translation>
    </message>
    <message>
        <source>&amp;S  a v  e</source>
        <translation>&amp;З а п и с ь</translation>
    </message>
    <message>
        <source>&amp;R e s e t</source>
        <translation>&amp;С б р о с</translation>
    </message>
    <message>
        <source>&amp;B a c k</source>
        <translation>&amp;Назад</translation>
    </message>
    <message>
        <source>These are the spellings of the Lirno scheme; Rules › Latin Scheme chooses another for Cyrillic.</source>
        <translation>Это написания схемы Lirno; другую схему для кириллицы можно выбрать в меню «Правила&#xa0;›&#xa0;Схема&#xa0;латиницы».</translation>
    </message>
</context>
<context>
    <name>lirno::SettingsStore</name>
    <message>
        <source>the settings could not be written</source>
        <translation>не удалось записать настройки</translation>
    </message>
</context>
<context>
    <name>lirno::ShortcutsDialog</name>
    <message>
        <source>Shortcuts</source>
        <translation>Горячие клавиши</translation>
    </message>
    <message>
        <source>These keys convert from any program, also while Lirno waits in the tray.</source>
        <translation>Эти сочетания клавиш преобразуют текст в любой программе, даже пока Lirno ждёт в области уведомлений.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Convert &amp;Clipboard:</source>
        <translation>Преобразовать &amp;буфер обмена:</translation>
    </message>
    <message>
        <source>Convert &amp;Selection:</source>
        <translation>Преобразовать &amp;выделенный текст:</translation>
    </message>
</context>
<context>
    <name>lirno::TrayController</name>
    <message>
        <source>Velmor&apos;s Lirno</source>
        <translation>Velmor&apos;s Lirno</translation>
    </message>
</context>
<context>
    <name>lirno::WordChoices</name>
    <message>
        <source>it cannot be read</source>
        <translation>его нельзя прочитать</translation>
    </message>
    <message>
        <source>it cannot hold &quot;%1&quot;</source>
        <translation>в него нельзя записать «%1»</translation>
    </message>
</context>
<context>
    <name>lirno::X11GlobalShortcuts</name>
    <message>
        <source>The program has no connection to the X11 display, so it cannot have global shortcuts.</source>
        <translation>Программа не подключена к дисплею X11, поэтому глобальные сочетания клавиш недоступны.</translation>
    </message>
    <message>
        <source>%1 cannot be a global shortcut: it needs Ctrl, Alt or the logo key, or a function key.</source>
        <translation>%1 не может быть глобальным сочетанием: нужна клавиша Ctrl, Alt или клавиша с логотипом либо функциональная клавиша.</translation>
    </message>
    <message>
        <source>%1 cannot be a global shortcut: the keyboard has no such key.</source>
        <translation>%1 не может быть глобальным сочетанием: на клавиатуре нет такой клавиши.</translation>
    </message>
    <message>
        <source>%1 is taken by another program.</source>
        <translation>Сочетание %1 занято другой программой.</translation>
    </message>
    <message>
        <source>%1 could not be made a global shortcut: the X server refused it.</source>
        <translation>Не удалось назначить глобальное сочетание %1: X-сервер отказал.</translation>
    </message>
</context>
</TS>
