/*
 * Finds the portal's fixed texts and footer tabs in constant tables. A text is the cell at a
 * PortalText row and a language column, and a tab names its title by row, so a caller passes that
 * title on to portalText to get it in the right language. Both lookups turn an outside index into
 * 0. The results point into static storage, so they stay valid for the whole run and callers must
 * not free them.
 */
#include "online/twlive/native/PortalTexts.h"

#include <iterator>

namespace twlive {
namespace {

// Both the column count of kTexts and the bound that portalText checks. A row with too few strings
// still compiles and leaves null pointers in its last columns, so raising this number calls for
// one more string in each row. In the same way, a new PortalText value needs its row at the
// matching place, or the texts after it shift.
constexpr int32_t kLanguages = 10;

// One row per text, in the order of `PortalText`.
constexpr const char* kTexts[int(PortalText::Count)][kLanguages] = {
    {"Tarnwick LIVE!", "Tarnwick LIVE!", "Tarnwick LIVE!", "Tarnwick LIVE!", "Tarnwick LIVE!",
     "Tarnwick LIVE!", "Tarnwick LIVE!", "Tarnwick LIVE!", "Tarnwick LIVE!", "Tarnwick LIVE!"},
    {"Edit", "Modifier", "Bearbeiten", "Modifica", "Editar", "編集", "편집", "编辑", "Editar",
     "Редактировать"},
    {"Home", "Accueil", "Home", "Home", "Inicio", "ホーム", "홈", "首页", "Início", "Дом. ст."},
    {"Inbox", "Messagerie", "Inbox", "Messaggi", "Mensajes", "メール", "받은 편지함", "邮件", "Cx entrada",
     "Входящие"},
    {"Friends", "Amis", "Freunde", "Amici", "Amigos", "フレンド", "친구", "好友", "Amigos", "Друзья"},
    {"Games", "Jeux", "Spiele", "Giochi", "Juegos", "ゲーム", "게임", "游戏", "Jogos", "Игры"},
    {"Please select at least one recipient", "Sélectionnez au moins un destinataire.",
     "Wähle bitte mindestens einen Empfänger.", "Seleziona almeno un destinatario",
     "Por favor, elige al menos un destinatario.", "送信相手を指定してください", "받는 사람을 선택하세요.",
     "请至少选择一个收件人", "Por favor, escolha ao menos um destinatário",
     "Пожалуйста, выберите получателя"},
    {"Your device does not have a Camera", "Votre appareil n'est pas équipé d'un appareil photo.",
     "Dein Gerät hat keine Kamera.", "Il tuo dispositivo non dispone di una fotocamera",
     "Tu dispositivo no tiene cámara.", "お持ちのデバイスにはカメラが搭載されていません",
     "귀하의 장치에는 카메라가 없습니다.", "你的装置缺少摄像头", "Seu dispositivo não tem uma câmera",
     "На вашем устройстве нет камеры"},
    {"You cannot send an empty message", "Vous ne pouvez pas envoyer de message vide.",
     "Du kannst die Nachricht nicht leer abschicken.", "Non puoi inviare il messaggio vuoto",
     "No puedes enviar un mensaje vacío.", "未記入のメッセージは送信できません",
     "내용 없는 메시지는 전송할 수 없습니다.", "信息内容为空，不能发送",
     "Você não pode enviar uma mensagem em branco", "Вы не можете отправлять пустое сообщение"},
    {"Done", "OK", "Fertig", "Fatto", "Hecho", "OK", "완료", "完成", "OK", "Готово"},
    {"Cancel", "Annuler", "Abbrechen", "Annulla", "Cancelar", "キャンセル", "취소", "退出", "Cancelar",
     "Отмена"},
    {"Interact", "Interagir", "Interagieren", "Azioni", "Interacción", "ﾘｸｴｽﾄ", "친목", "交流互动",
     "Interagir", "Взаимодействовать"},
    {"Email", "E-mail", "E-Mail-Adresse", "E-mail", "Correo electrónico", "メールアドレス", "메일", "邮箱",
     "E-mail", "Email"},
    {"Send", "Envoyer", "Senden", "Invia", "Enviar", "送信", "보내기", "发送", "Enviar", "Отправить"},
    {"Recommend game via", "Recommander un jeu via", "Wähle eine Option",
     "Consiglia il gioco agli amici tramite", "Recomendar juego por", "ゲームを薦める", "게임 추천",
     "推荐游戏", "Recomendar jogo via", "Рекомендовать игру по"},
    {"Send Message", "Envoyer message", "Nachricht abschicken", "Invia messaggio", "Enviar mensaje",
     "メール送信", "메시지 보내기", "发送信息", "Enviar mensagem", "Отправить сообщение"},
    {"Choose mail", "Sélectionner un message", "E-Mail wählen", "Scegli messaggio", "Elegir correo",
     "メールを選択", "메일 선택", "选择邮箱", "Escolher e-mail", "Выбрать письмо"},
    {"New message", "Nouveau message", "Neue Nachricht", "Nuovo messaggio", "Mensaje nuevo", "新規メッセージ",
     "신규 메시지", "新信息", "Nova mensagem", "Новое сообщение"},
    {"Compare Games", "Comparer des jeux", "Spiele vergleichen", "Confronta giochi", "Comparar juegos",
     "ゲームを比較", "게임 비교", "对比游戏", "Comparar jogos", "Сравнить игры"},
    {"Invite to play", "Inviter à jouer", "Zum Spielen einladen", "Invita a giocare", "Invitar a jugar",
     "ゲームに招待する", "게임 초대", "邀请玩耍", "Convidar para jogar", "Пригласить сыграть"},
    {"Delete Friend", "Supprimer ami(e)", "Freund löschen", "Cancella amico", "Borrar amigo",
     "フレンドを削除", "친구 삭제", "删除该好友", "Apagar amigo", "Удалить друга"},
    {"Add as friend", "Ajouter comme ami(e)", "Als Freund hinzufügen", "Aggiungi amico", "Añadir como amigo",
     "フレンドに追加", "친구로 추가", "添加朋友", "Adicionar como amigo", "Добавить друга"},
    {"Rate", "Evaluer", "Bewerten", "Dai un voto", "Valorar", "格付け", "평가", "评价", "Classificação",
     "Оценить"},
    {"Thumbs up", "J'aime", "Gefällt mir", "Consigliato", "Positivo", "ナイス", "추천!", "顶", "Curtiram",
     "Нравится"},
    {"Thumbs down", "Je n'aime pas", "Gefällt mir nicht", "Sconsigliato", "Negativo", "イマイチ", "별로...",
     "踩", "Não curtiram", "Не нравится"},
};

// The position in this table is the tab's identity: PortalScreen uses the same index for its
// buttons, icons, captions and unselected images. Swapping two rows would therefore make a button
// open the other's page, with the other's icon and title.
constexpr PortalTab kTabs[] = {
    {"/twlive/", "home.png", PortalText::Home},
    {"/twlive/messages/", "inbox.png", PortalText::Inbox},
    {"/twlive/friends/", "friends.png", PortalText::Friends},
    {"/twlive/games/", "games.png", PortalText::Games},
};

} // namespace

// With four rows, index 3 gives Games, while 4 or more gives Home. A negative number converted to
// size_t becomes huge and so gives Home too.
const PortalTab& portalTab(size_t index) {
    return kTabs[index < std::size(kTabs) ? index : 0];
}

// For example, Friends is row 4, so language index 3 gives "Amici", while -1 or 10 falls back to
// column 0 and gives "Friends".
const char* portalText(PortalText row, int32_t languageIndex) {
    if (languageIndex < 0 || languageIndex >= kLanguages) languageIndex = 0;
    // Unlike the language, the row is used unchecked. It must be a real text: Count equals the
    // number of rows and would index one past the last.
    return kTexts[int(row)][languageIndex];
}

} // namespace twlive
